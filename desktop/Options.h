// The gostop program's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "table/ComputerLevel.h"

namespace desktop {

struct Options {
    std::optional<engine::Size> size;              // --size WxH
    std::optional<engine::LanguageType> language;  // --lang en|zh|zh-Hant|ja|ko
    std::string dataDir;                           // --data-dir DIR
    double speed = 1.0;                            // --speed X
    std::optional<uint64_t> seed;                  // --seed N
    bool autoplay = false;                         // --autoplay
    std::optional<ComputerLevel> level;            // --level classic|strong
    std::string screenshot;                        // --screenshot FILE
    std::optional<double> at;                      // --at SECONDS
    bool fullscreen = false;                       // --fullscreen
    bool softwareRenderer = false;                 // --software
    bool help = false, version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // empty when the command line is good
};

ParseResult parseOptions(const std::vector<std::string>& args);
std::string usage();

// The resources folder: beside the program, under the install prefix, or in the source tree.
// Returns the first candidate that holds the game's pictures; `tried` receives every place looked at.
std::string findResources(const std::string& programPath, std::vector<std::string>& tried);

}  // namespace desktop
