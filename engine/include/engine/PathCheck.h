// Checks of the paths a program is given on its command line, made before anything is written: each
// names what is wrong in words, and none throws (a name longer than the file system allows, a path
// longer than the system's limit, a loop of symbolic links, … are reported like any other problem).
#pragma once

#include <string>

namespace engine {

// Why `path` cannot be used as a writable folder, or nothing when it can: it is one, or its nearest
// existing ancestor is a writable folder (the missing part can be made). Nothing is created.
std::string folderProblem(const std::string& path);

// Why a file cannot be written at `path`, or nothing when it can: it is a writable file (or device, or
// pipe unless `pipesRefused`), or it does not exist and its folder does and is writable. Nothing is
// created.
std::string newFileProblem(const std::string& path, bool pipesRefused = false);

}  // namespace engine
