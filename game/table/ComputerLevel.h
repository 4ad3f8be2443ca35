// How the computer plays: `classic`, by its fixed rules (the default), or `strong`, looking ahead.
// The player's choice is kept in the settings under the integer key "level": 0 classic, 1 strong; any
// other value, or none, reads as classic.
#pragma once

#include <optional>
#include <string_view>

enum class ComputerLevel { Classic = 0, Strong = 1 };

inline constexpr const char* kLevelKey = "level";

// The stored value of a level, and the level a stored value stands for.
constexpr int levelSetting(ComputerLevel level) { return level == ComputerLevel::Strong ? 1 : 0; }
constexpr ComputerLevel levelFromSetting(int value) {
    return value == 1 ? ComputerLevel::Strong : ComputerLevel::Classic;
}

// "classic" / "strong", as the command lines spell them.
constexpr const char* levelName(ComputerLevel level) { return level == ComputerLevel::Strong ? "strong" : "classic"; }
inline std::optional<ComputerLevel> parseLevel(std::string_view name) {
    if (name == "classic") return ComputerLevel::Classic;
    if (name == "strong") return ComputerLevel::Strong;
    return std::nullopt;
}
