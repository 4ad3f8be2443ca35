// Shared by the simulator's tests: a temporary folder removed at the end of the test, and a whole file read.
#pragma once

#include <fstream>
#include <sstream>
#include <string>

#include "headless/Harness.h"

struct TempFolder {
    explicit TempFolder(const char* prefix = "gostop-sim-test-")
        : path(engine::headless::Harness::makeTempFolder(prefix)) {}
    ~TempFolder() { engine::headless::Harness::removeFolder(path); }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::string path;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}
