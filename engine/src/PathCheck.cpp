#include "engine/PathCheck.h"

#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace engine {

namespace fs = std::filesystem;

namespace {

// The status of `p` (following symbolic links): false with `why` when the path cannot be looked at for
// another reason than that it, or a folder on its way, is not there (a name too long, a loop of links,
// no permission to look).
bool look(const fs::path& p, fs::file_status& st, std::string& why) {
    std::error_code ec;
    st = fs::status(p, ec);
    if (!ec || ec == std::errc::no_such_file_or_directory || ec == std::errc::not_a_directory) return true;
    why = ec.message();
    return false;
}

// The absolute form of `path` and its status: false with `why` when either cannot be had.
bool lookUp(const std::string& path, fs::path& p, fs::file_status& st, std::string& why) {
    std::error_code ec;
    p = fs::absolute(path, ec);
    if (ec) {
        why = "its name cannot be read";
        return false;
    }
    return look(p, st, why);
}

}  // namespace

std::string folderProblem(const std::string& path) {
    fs::path p;
    fs::file_status st;
    std::string why;
    if (!lookUp(path, p, st, why)) return why;
    if (fs::exists(st)) {
        if (!fs::is_directory(st)) return "it is not a folder";
        if (access(p.c_str(), W_OK | X_OK) != 0) return "it is not writable";
        return {};
    }
    for (fs::path up = p.parent_path(); !up.empty(); up = up.parent_path()) {
        fs::file_status ust;
        if (!look(up, ust, why)) return "'" + up.string() + "': " + why;
        if (fs::exists(ust)) {
            if (!fs::is_directory(ust)) return "'" + up.string() + "' is not a folder";
            if (access(up.c_str(), W_OK | X_OK) != 0) return "'" + up.string() + "' is not writable";
            return {};
        }
        if (up == up.root_path()) break;
    }
    return "no part of it exists";
}

std::string newFileProblem(const std::string& path, bool pipesRefused) {
    fs::path p;
    fs::file_status st;
    std::string why;
    if (!lookUp(path, p, st, why)) return why;
    if (fs::exists(st)) {
        if (fs::is_directory(st)) return "it is a folder";
        if (pipesRefused && (fs::is_fifo(st) || fs::is_socket(st))) return "it is a pipe or socket, not a file";
        if (access(p.c_str(), W_OK) != 0) return "it is not writable";
        return {};
    }
    fs::path dir = p.parent_path();
    fs::file_status dst;
    if (!look(dir, dst, why)) return "the folder '" + dir.string() + "': " + why;
    if (!fs::exists(dst)) return "the folder '" + dir.string() + "' does not exist";
    if (!fs::is_directory(dst)) return "'" + dir.string() + "' is not a folder";
    if (access(dir.c_str(), W_OK | X_OK) != 0) return "the folder '" + dir.string() + "' is not writable";
    return {};
}

}  // namespace engine
