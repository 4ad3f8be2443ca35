// The persistent key-value settings store (integers and booleans).
//
// One small human-readable JSON file, "settings.json", in a settable folder. Every set writes the file
// at once, atomically: a temp file in the same folder, flushed and fsync'ed, renamed over the old one,
// the folder fsync'ed; the previous good file is kept as "settings.json.bak". At open, a file that
// cannot be read or parsed (or is not a JSON object) is moved aside as "settings.json.bad"
// (an existing .bad is replaced), the backup is used when it is good, else the defaults; one line on
// stderr says what happened. A failed write keeps the values in memory and the old file intact, reports
// one line on stderr and returns false.
//
// The application hands the store its keys (a SettingsSchema: each key's type, range and group); the
// store names no key of its own. A declared key whose value has the wrong type or is out of range is
// damaged: a boolean, a string or a fraction is never read as a number (a whole number written as 3.0
// still is), a boolean key is good only as true or false, and a number too large for a double damages
// only its key (the rest of the file is read). Keys of one group come from one file: if any of them is
// damaged, or missing while another one is there, all of them come from the backup when it holds all
// of them good, else all take their defaults (are absent, so the getter's default applies). Other
// damaged keys are taken one by one from the backup when good there, else their defaults. One line on
// stderr per load names every damaged key and where its value came from. A file with damaged values
// stays in place; before the first save of the run it is copied to "settings.json.bad", and that save
// does not make it the backup. A backup with damaged values loaded in the main file's place is copied
// to "settings.json.bak.bad" before the first save, as the save after that replaces the backup.
// Keys the application did not declare are kept and written back as they stand, their values' text as
// the file held it (only whole numbers in the int range and booleans can be read through the getters).
//
// A main file that is missing while a good backup exists (the bad file was moved aside and nothing was
// saved since) loads the backup. A set that leaves the value as the file already holds it writes
// nothing. Reading an integer key as a bool gives value != 0; a bool read as an integer is 0 or 1.
// Sets made while a Batch is open change the values in memory only; the outermost batch writes them in
// one save when it closes (when anything changed), so they land in the file together or not at all.
// Crash safety: at every moment the folder holds a complete settings.json, old or new (a kill during a
// write may leave a "settings.json.tmp.*" file behind, which the next load removes).
#pragma once

#include <climits>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// One key the application keeps in the store: its type and, for an integer, its range. Keys sharing a
// nonzero group are loaded together (see above).
struct SettingKey {
    enum class Type { Integer, Boolean };
    std::string name;
    Type type = Type::Integer;
    int min = INT_MIN, max = INT_MAX;
    int group = 0;

    static SettingKey integer(std::string name, int min = INT_MIN, int max = INT_MAX, int group = 0) {
        return SettingKey{std::move(name), Type::Integer, min, max, group};
    }
    static SettingKey boolean(std::string name) { return SettingKey{std::move(name), Type::Boolean, 0, 1, 0}; }
};
using SettingsSchema = std::vector<SettingKey>;

class Settings {
public:
    // Opens (and loads) the store in `folder`, creating the folder when it does not exist. An empty
    // folder is the current one (the application passes its user's data folder). A folder that cannot be made gives "defaults", and writes fail (each
    // one tries to make the folder again). `schema` declares the application's keys.
    explicit Settings(std::string folder, SettingsSchema schema = {});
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
    const SettingsSchema& schema() const { return schema_; }
    // What the last load did: "loaded", "new" (no file yet), "repaired" (the file loaded, its damaged
    // values replaced from the backup or by the defaults), "backup" (main file bad, backup used),
    // "defaults" (nothing good left).
    const std::string& loadOutcome() const { return outcome_; }
    // The user's data folder of the program called `name`: $XDG_DATA_HOME/<name>, else
    // ~/.local/share/<name>.
    static std::string defaultFolder(const std::string& name);
    // Parses a settings file's text; false when it is not a valid settings object. Exposed for fuzzing.
    // `out` gets the whole numbers in the int range and the booleans (no schema is applied).
    static bool parse(const std::string& text, std::map<std::string, std::variant<int, bool>>& out);
    // The same, and the keys holding any other value into `dropped`.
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
    bool set(const std::string& key, std::variant<int, bool> value);
    bool keepBadCopy(int dirFd, long pid, const std::string& badName, const std::string& text, std::string& why);
    bool openFolder(unsigned long long dev, unsigned long long ino, std::string& why);
    std::string folder_;
    std::string file_;  // folder_/settings.json
    SettingsSchema schema_;
    std::map<std::string, std::variant<int, bool>> values_;
    std::map<std::string, std::string> raw_;  // undeclared keys, with their values' text as the file held it
    std::string outcome_;
    // Loaded files with damaged values, to be kept at the first save: (name in the folder, text).
    std::vector<std::pair<std::string, std::string>> badCopies_;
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
