// The persistent key-value settings store (integers and booleans).
//
// One small human-readable JSON file, "settings.json", in a settable folder. Every set writes the file
// at once, atomically: a temp file in the same folder, flushed and fsync'ed, renamed over the old one,
// the folder fsync'ed; the previous good file is kept as "settings.json.bak". At open, a file that
// cannot be read or parsed (or holds values of the wrong type) is moved aside as "settings.json.bad"
// (an existing .bad is replaced), the backup is used when it is good, else the defaults; one line on
// stderr says what happened. A failed write keeps the values in memory and the old file intact, reports
// one line on stderr and returns false. Values outside the int range read as absent.
#pragma once

#include <map>
#include <string>
#include <variant>

namespace engine {

class Settings {
public:
    // Opens (and loads) the store in `folder`, creating the folder when it does not exist.
    explicit Settings(std::string folder);
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    bool setIntegerForKey(const std::string& key, int value);
    bool setBoolForKey(const std::string& key, bool value);
    bool hasKey(const std::string& key) const;
    // Writes the current values (as every set does). False when the write failed.
    bool flush();

    const std::string& folder() const { return folder_; }
    std::string filePath() const;
    // What the last load did: "loaded", "new" (no file yet), "backup" (main file bad, backup used),
    // "defaults" (nothing good left).
    const std::string& loadOutcome() const { return outcome_; }
    // The user's data folder for the game: $XDG_DATA_HOME/gostop, else ~/.local/share/gostop.
    static std::string defaultFolder();
    // Parses a settings file's text; false when it is not a valid settings object. Exposed for fuzzing.
    static bool parse(const std::string& text, std::map<std::string, std::variant<int, bool>>& out);

private:
    void load();
    std::string folder_;
    std::map<std::string, std::variant<int, bool>> values_;
    std::string outcome_;
};

}  // namespace engine
