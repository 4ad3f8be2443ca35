// Odd paths for the path options of both programs: names longer than the file system allows, paths
// longer than the system's limit, loops of symbolic links, files where folders are wanted and the other
// way round, a named pipe nobody reads, a device. Each program's tests run every option through the
// table and expect exit code 2 and a message naming the path and the reason, and nothing written.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace oddpaths {

// A scratch folder holding "file" (text), "dir" (a folder), "loop" (a symbolic link to itself) and
// "fifo" (a named pipe).
struct Scratch {
    std::string path;
    Scratch() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/gostop-odd-XXXXXX";
        if (!::mkdtemp(pattern.data())) return;
        path = pattern;
        std::ofstream(path + "/file") << "keep me\n";
        std::filesystem::create_directory(path + "/dir");
        std::error_code ec;
        std::filesystem::create_symlink("loop", path + "/loop", ec);
        ::mkfifo((path + "/fifo").c_str(), 0600);
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    // "{tmp}" replaced by the scratch folder.
    std::string fill(std::string s) const {
        for (std::size_t at; (at = s.find("{tmp}")) != std::string::npos;) s.replace(at, 5, path);
        return s;
    }
    // Every entry below the folder and what it is (a file's text; nothing is followed or opened but
    // regular files).
    std::map<std::string, std::string> snapshot() const {
        std::map<std::string, std::string> all;
        std::error_code ec;
        for (auto it = std::filesystem::recursive_directory_iterator(path, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            const auto st = std::filesystem::symlink_status(it->path(), ec);
            std::string what = "other";
            if (std::filesystem::is_directory(st)) what = "folder";
            else if (std::filesystem::is_symlink(st)) what = "link";
            else if (std::filesystem::is_fifo(st)) what = "fifo";
            else if (std::filesystem::is_regular_file(st)) {
                std::ifstream in(it->path());
                what.assign(std::istreambuf_iterator<char>(in), {});
            }
            all[it->path().string()] = what;
        }
        return all;
    }
};

inline const std::string kLongName(300, 'a');  // longer than NAME_MAX (255)
// Longer than PATH_MAX (4096), every component of a good length.
inline std::string longPath() {
    std::string p = "{tmp}";
    for (int i = 0; i < 25; ++i) p += "/" + std::string(200, 'b');
    return p;
}

struct OddPath {
    std::string name;
    std::string path;  // with "{tmp}"
    std::string says;  // part of the message
};

inline const char* kTooLong = "File name too long";
inline const char* kLoop = "Too many levels of symbolic links";

// For an option that wants a folder that may be made (a data folder).
inline std::vector<OddPath> folderPaths() {
    return {
        {"NameTooLong", "{tmp}/" + kLongName, kTooLong},
        {"BelowANameTooLong", "{tmp}/" + kLongName + "/x", kTooLong},
        {"PathTooLong", longPath(), kTooLong},
        {"ALoopOfLinks", "{tmp}/loop", kLoop},
        {"BelowALoopOfLinks", "{tmp}/loop/x", kLoop},
        {"AFile", "{tmp}/file", "it is not a folder"},
        {"InsideAFile", "{tmp}/file/x", "/file' is not a folder"},
        {"APipe", "{tmp}/fifo", "it is not a folder"},
        {"ADevice", "/dev/null", "it is not a folder"},
        {"InsideADevice", "/dev/null/x", "'/dev/null' is not a folder"},
    };
}

// For an option that names a file to write. `pipe` is what a named pipe nobody reads gives.
inline std::vector<OddPath> newFilePaths(const std::string& pipe) {
    return {
        {"NameTooLong", "{tmp}/" + kLongName, kTooLong},
        {"BelowANameTooLong", "{tmp}/" + kLongName + "/x", kTooLong},
        {"PathTooLong", longPath(), kTooLong},
        {"ALoopOfLinks", "{tmp}/loop", kLoop},
        {"BelowALoopOfLinks", "{tmp}/loop/x", kLoop},
        {"AFolder", "{tmp}/dir", "it is a folder"},
        {"InsideAFile", "{tmp}/file/x", "/file' is not a folder"},
        {"InAMissingFolder", "{tmp}/missing/x", "/missing' does not exist"},
        {"APipeNobodyReads", "{tmp}/fifo", pipe},
        {"InsideADevice", "/dev/null/x", "'/dev/null' is not a folder"},
    };
}

}  // namespace oddpaths
