// The persistent key-value settings store (integers and booleans).
//
// One small human-readable JSON file, "settings.json", in a settable folder. Every set writes the file
// at once, atomically: a temp file in the same folder, flushed and fsync'ed, renamed over the old one,
// the folder fsync'ed; the previous good file is kept as "settings.json.bak". At open, a file that
// cannot be read or parsed (or is not a JSON object) is moved aside as "settings.json.bad"
// (an existing .bad is replaced), the backup is used when it is good, else the defaults; one line on
// stderr says what happened. A failed write keeps the values in memory and the old file intact, reports
// one line on stderr and returns false. Values outside the int range read as absent.
//
// A file that parses as a JSON object but holds some values of the wrong type (a string, a fraction, a
// number outside the int range, …) is still loaded: the good keys are kept, the bad ones dropped and
// named on stderr. A main file that is missing while a good backup exists (the bad file was moved aside
// and nothing was saved since) loads the backup. A set that leaves the value as the file already holds
// it writes nothing. Reading an integer key as a bool gives value != 0; a bool read as an integer is 0 or 1.
// Sets made while a Batch is open change the values in memory only; the outermost batch writes them in
// one save when it closes (when anything changed), so they land in the file together or not at all.
// Crash safety: at every moment the folder holds a complete settings.json, old or new (a kill during a
// write may leave a "settings.json.tmp.*" file behind, which the next load removes).
#pragma once

#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

namespace engine {

class Settings {
public:
    // Opens (and loads) the store in `folder`, creating the folder when it does not exist. An empty
    // folder means defaultFolder(). A folder that cannot be made gives "defaults", and writes fail (each
    // one tries to make the folder again).
    explicit Settings(std::string folder);
    ~Settings();
    Settings(const Settings&) = delete;
    Settings& operator=(const Settings&) = delete;

    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    bool setIntegerForKey(const std::string& key, int value);
    bool setBoolForKey(const std::string& key, bool value);
    bool hasKey(const std::string& key) const;
    // Writes the current values (as every set does). False when the write failed.
    bool flush();

    // Groups sets into one write. While any batch of the store is open, sets return true and only
    // change the values in memory; when the outermost batch closes, the values are saved once if any of
    // them changed since the file was last written (a failed save is reported as for a set: one line on
    // stderr, the values kept in memory, the old file intact). A kill before the close leaves the file as
    // it was before the batch. flush() inside a batch still writes at once.
    class Batch {
    public:
        explicit Batch(Settings& settings) : settings_(&settings) { ++settings_->batchDepth_; }
        ~Batch() { close(); }
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;
        // Closes the batch now (the destructor then does nothing). False when its save failed.
        bool close();

    private:
        Settings* settings_;
    };

    const std::string& folder() const { return folder_; }
    const std::string& filePath() const { return file_; }
    // What the last load did: "loaded", "new" (no file yet), "backup" (main file bad, backup used),
    // "defaults" (nothing good left).
    const std::string& loadOutcome() const { return outcome_; }
    // The user's data folder for the game: $XDG_DATA_HOME/gostop, else ~/.local/share/gostop.
    static std::string defaultFolder();
    // Parses a settings file's text; false when it is not a valid settings object. Exposed for fuzzing.
    static bool parse(const std::string& text, std::map<std::string, std::variant<int, bool>>& out);
    // The same, and the keys whose values were dropped (wrong type or out of range) into `dropped`.
    static bool parse(const std::string& text, std::map<std::string, std::variant<int, bool>>& out,
                      std::vector<std::string>& dropped);

    // For crash and failure tests: called at each step of a write, in order "temp-written" (the temp file
    // is complete and synced), "backup-saved" (the old file is kept as the backup), "renamed" (the new file
    // is in place). Returning false at a step before "renamed" makes the write fail there, as if that
    // step's system call had failed; the return value of "renamed" is ignored.
    using WriteHook = std::function<bool(const std::string& step)>;
    void setWriteHookForTesting(WriteHook hook) { hook_ = std::move(hook); }

private:
    void load();
    bool loadBackup(std::string& why, std::vector<std::string>& dropped);
    bool set(const std::string& key, std::variant<int, bool> value);
    bool openFolder(unsigned long long dev, unsigned long long ino, std::string& why);
    std::string folder_;
    std::string file_;  // folder_/settings.json
    std::map<std::string, std::variant<int, bool>> values_;
    std::string outcome_;
    bool mainIsGood_ = false;  // settings.json on disk is one we loaded or wrote (so it may become the backup)
    bool synced_ = false;      // settings.json on disk holds exactly values_
    int batchDepth_ = 0;        // open batches; sets only change values_ while above 0
    bool batchPending_ = false;  // a set inside a batch changed values_ and awaits the batch's save
    WriteHook hook_;
    // The folder that saves write to (by names relative to it) and sync, kept between saves while the
    // folder found at the path is still that one (device and inode); -1 when none is open.
    int folderFd_ = -1;
    unsigned long long folderDev_ = 0, folderIno_ = 0;
    int folderSyncError_ = 0;  // why folderFd_ cannot be synced (it could only be opened as O_PATH), or 0
};

}  // namespace engine
