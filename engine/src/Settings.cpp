// The settings store: loading with its fall-backs, and the crash-safe write.
//
// Map: file helpers (read, make folder, move aside, sync) · parse and serialize · load · write · values.
//
// Files in the folder:
//   settings.json            the current values
//   settings.json.bak        the file as it was before the last successful write (a hard link, or a copy
//                            where the file system has no links)
//   settings.json.bad        the last file that could not be read or parsed, or that held damaged values,
//                            kept for the player to inspect
//   settings.json.bak.bad    the last backup with damaged values that was loaded in the file's place
//   settings.json.tmp.*      a write in progress; left behind only by a crash, removed at the next load
//
// Write order: temp file written and fsync'ed → old file linked as the backup → temp renamed over the
// file → folder fsync'ed. A kill at any point leaves a complete settings.json (the old or the new one).
// The folder is looked up by its path once per save (a stat); the writes, links, renames and the sync
// go through a descriptor of the folder kept between saves.

#include "engine/Settings.h"
#include "engine/Log.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

constexpr const char* kFileName = "settings.json";
constexpr const char* kTempInfix = ".tmp.";
constexpr const char* kBackupTempInfix = ".bak.tmp.";
constexpr const char* kBadTempInfix = ".bad.tmp.";
constexpr off_t kMaxFileSize = 1 << 20;  // a settings file is a few hundred bytes; anything huge is not ours

void warn(const std::string& line) { logWarning("settings: %s", line.c_str()); }

std::string errorText(int e) { return std::strerror(e); }

std::string joinPath(const std::string& folder, const std::string& name) {
    if (folder.empty() || folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

enum class ReadResult { Ok, Missing, Failed };

ReadResult readFile(const std::string& path, std::string& text, std::string& why) {
    text.clear();
    // O_NONBLOCK: a FIFO in place of the file must not hang the game.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        why = errorText(errno);
        return ReadResult::Failed;
    }
    struct stat st {};
    ReadResult result = ReadResult::Ok;
    if (::fstat(fd, &st) != 0) {
        why = errorText(errno);
        result = ReadResult::Failed;
    } else if (S_ISDIR(st.st_mode)) {
        why = "it is a folder";
        result = ReadResult::Failed;
    } else if (!S_ISREG(st.st_mode)) {
        why = "it is not a regular file";
        result = ReadResult::Failed;
    } else if (st.st_size > kMaxFileSize) {
        why = "it is too large";
        result = ReadResult::Failed;
    } else {
        char buffer[4096];
        for (;;) {
            ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                why = errorText(errno);
                result = ReadResult::Failed;
                break;
            }
            if (n == 0) break;
            text.append(buffer, static_cast<std::size_t>(n));
            if (text.size() > static_cast<std::size_t>(kMaxFileSize)) {
                why = "it is too large";
                result = ReadResult::Failed;
                break;
            }
        }
    }
    ::close(fd);
    return result;
}

// mkdir -p. False (with the reason) when the folder cannot be made or is not a folder. `found` gets the
// folder's status when it is there.
bool makeFolder(const std::string& path, std::string& why, struct stat* found = nullptr) {
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            if (found) *found = st;
            return true;
        }
        why = "it is not a folder";
        return false;
    }
    for (std::size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        const std::string prefix = path.substr(0, i);
        if (::mkdir(prefix.c_str(), 0755) != 0 && errno != EEXIST) {
            why = errorText(errno);
            return false;
        }
    }
    if (::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        if (found) *found = st;
        return true;
    }
    why = "it is not a folder";
    return false;
}

// Moves a bad file (or whatever sits in its place) to `to`, replacing what was there.
bool moveAside(const std::string& from, const std::string& to, std::string& why) {
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    // A rename cannot replace a folder by a file or the other way round: clear the old .bad first.
    if (::unlink(to.c_str()) != 0) ::rmdir(to.c_str());
    if (::rename(from.c_str(), to.c_str()) == 0) return true;
    why = errorText(errno);
    return false;
}

bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    std::size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// A name for a new temp file in the folder: "<prefix><pid>.<n>", with n counting up in this process. The
// process id keeps two games apart; a name left by a crash (or held by a process of the same id in
// another pid namespace) makes the exclusive create fail, and the next number is tried.
std::string tempName(const char* prefix, long pid) {
    static std::atomic<unsigned> counter{0};
    char name[96];
    const int n = std::snprintf(name, sizeof name, "%s%ld.%u", prefix, pid, counter.fetch_add(1, std::memory_order_relaxed));
    return std::string(name, static_cast<std::size_t>(n));
}

// Writes `text` to a new temp file in the folder `dirFd`, named "<prefix><pid>.<n>" (`pid` is this
// process's id), synced and closed. Leaves nothing behind on failure.
bool writeTemp(int dirFd, const char* prefix, long pid, const std::string& text, std::string& temp, std::string& why) {
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = tempName(prefix, pid);
        fd = ::openat(dirFd, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST && errno != EINTR) break;
    }
    if (fd < 0) {
        why = "creating the temp file: " + errorText(errno);
        return false;
    }
    const char* step = nullptr;
    if (!writeAll(fd, text)) step = "writing the temp file";
    else if (::fsync(fd) != 0) step = "syncing the temp file";
    int err = errno;
    if (::close(fd) != 0 && !step) {
        step = "closing the temp file";
        err = errno;
    }
    if (step) {
        ::unlinkat(dirFd, temp.c_str(), 0);
        why = std::string(step) + ": " + errorText(err);
        return false;
    }
    return true;
}

bool syncFolderFd(int fd, std::string& why) {
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;  // some file systems cannot sync a folder
    if (!ok) why = errorText(errno);
    return ok;
}

// Keeps the current file (`file`, its full path for messages and the copy) as the backup: a hard link
// under a temp name renamed over the old backup, so the backup too is replaced in one step. Where links
// are not supported, a synced copy. Names are relative to the folder `dirFd`; `pid` is this process's id.
bool saveBackup(int dirFd, const std::string& file, long pid, std::string& why) {
    const std::string backupName = std::string(kFileName) + ".bak";
    const std::string linkName = std::string(kFileName) + kBackupTempInfix + std::to_string(pid);
    // A link name left by a crash of this process id is replaced.
    bool linked = ::linkat(dirFd, kFileName, dirFd, linkName.c_str(), 0) == 0;
    if (!linked && errno == EEXIST) {
        ::unlinkat(dirFd, linkName.c_str(), 0);
        linked = ::linkat(dirFd, kFileName, dirFd, linkName.c_str(), 0) == 0;
    }
    if (linked) {
        if (::renameat(dirFd, linkName.c_str(), dirFd, backupName.c_str()) == 0) return true;
        why = errorText(errno);
        ::unlinkat(dirFd, linkName.c_str(), 0);
        return false;
    }
    if (errno == ENOENT) return true;  // nothing to keep
    std::string text, readWhy;
    if (readFile(file, text, readWhy) != ReadResult::Ok) {
        why = readWhy;
        return false;
    }
    const std::string prefix = std::string(kFileName) + kBackupTempInfix;
    std::string temp;
    if (!writeTemp(dirFd, prefix.c_str(), pid, text, temp, why)) return false;
    if (::renameat(dirFd, temp.c_str(), dirFd, backupName.c_str()) == 0) return true;
    why = errorText(errno);
    ::unlinkat(dirFd, temp.c_str(), 0);
    return false;
}

// Temp files of writes that a crash interrupted.
void removeStaleTemps(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    const std::string temp = std::string(kFileName) + kTempInfix;
    const std::string backupTemp = std::string(kFileName) + kBackupTempInfix;
    const std::string badTemp = std::string(kFileName) + kBadTempInfix;
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(dir)) {
        std::string name = e->d_name;
        if (name.rfind(temp, 0) == 0 || name.rfind(backupTemp, 0) == 0 || name.rfind(badTemp, 0) == 0)
            stale.push_back(name);
    }
    ::closedir(dir);
    for (const std::string& name : stale) ::unlink(joinPath(folder, name).c_str());
}

std::string listKeys(const std::vector<std::string>& keys) {
    std::string s;
    for (const std::string& k : keys) s += (s.empty() ? "\"" : ", \"") + k + "\"";
    return s;
}

using Json = nlohmann::json;
using Values = std::map<std::string, std::variant<int, bool>>;
using RawValues = std::map<std::string, std::string>;

// A parsed settings file: the JSON value, each top-level member's value as the file writes it (the text
// that keys the application did not declare are written back with), and the members holding a number
// too large for a double, which the JSON library refuses: they are read as 0 and count as damaged.
struct Doc {
    Json json;
    RawValues text;
    std::set<std::string> tooLarge;
};

// A whole number in the int range, from a JSON number (3.0 included). A boolean is not a number.
bool wholeInt(const Json& v, int& out) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(INT_MAX)) return false;
        out = static_cast<int>(u);
        return true;
    }
    if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i < INT_MIN || i > INT_MAX) return false;
        out = static_cast<int>(i);
        return true;
    }
    if (v.is_number_float()) {
        const double d = v.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d) || d < double(INT_MIN) || d > double(INT_MAX)) return false;
        out = static_cast<int>(d);
        return true;
    }
    return false;
}

// What a value that is not good for its key is, for the message.
std::string kindOf(const Json& v) {
    switch (v.type()) {
    case Json::value_t::boolean: return "a boolean";
    case Json::value_t::string: return "a string";
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "a list";
    case Json::value_t::number_float: {
        const double d = v.get<double>();
        if (d != std::trunc(d)) return "a fraction";
        int i = 0;
        return wholeInt(v, i) ? "a number" : "a number outside the int range";
    }
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: {
        int i = 0;
        return wholeInt(v, i) ? "a number" : "a number outside the int range";
    }
    default: return "not a value";
    }
}

// A declared key's value `v` in `doc`, or false with what is wrong with it.
bool checkValue(const SettingKey& key, const Doc& doc, const Json& v, std::variant<int, bool>& out, std::string& why) {
    if (doc.tooLarge.count(key.name)) {
        why = "a number too large";
        return false;
    }
    if (key.type == SettingKey::Type::Boolean) {
        if (v.is_boolean()) {
            out = v.get<bool>();
            return true;
        }
        why = kindOf(v);
        if (why == "a number" || why == "a number outside the int range") why = "a number where true or false is wanted";
        return false;
    }
    int i = 0;
    if (!wholeInt(v, i)) {
        why = kindOf(v);
        return false;
    }
    if (i < key.min || i > key.max) {
        why = std::to_string(i) + (key.max == INT_MAX   ? ", below " + std::to_string(key.min)
                                   : key.min == INT_MIN ? ", above " + std::to_string(key.max)
                                                        : ", outside " + std::to_string(key.min) + ".." +
                                                              std::to_string(key.max));
        return false;
    }
    out = i;
    return true;
}

// What a load found damaged and where those values came from instead.
struct Repair {
    std::vector<std::string> damaged;               // "\"key\" (what it held)"
    std::vector<std::string> fromBackup, toDefault;  // key names
};

// Takes the values of the parsed file `doc` into `values` (declared keys and whole numbers or booleans
// of undeclared ones) and `raw` (every undeclared key, with its value's text as the file holds it).
// Damaged declared keys are taken from `fallback` (the parsed backup, or null) when good there, a group
// only when all of its keys are; otherwise they are left out, so their defaults apply. A group the file
// holds only in part counts as damaged: its missing keys are named so.
Repair takeValues(const SettingsSchema& schema, const Doc& doc, const Doc* fallback, Values& values, RawValues& raw) {
    values.clear();
    raw.clear();
    Repair r;
    auto declared = [&](const std::string& name) -> const SettingKey* {
        for (const SettingKey& k : schema)
            if (k.name == name) return &k;
        return nullptr;
    };
    std::vector<const SettingKey*> damaged;
    for (auto it = doc.json.begin(); it != doc.json.end(); ++it) {
        const Json& v = it.value();
        const SettingKey* key = declared(it.key());
        if (!key) {
            auto text = doc.text.find(it.key());
            raw[it.key()] = text != doc.text.end() ? text->second : v.dump(-1, ' ', false, Json::error_handler_t::replace);
            int i = 0;
            if (doc.tooLarge.count(it.key())) continue;
            if (v.is_boolean()) values[it.key()] = v.get<bool>();
            else if (wholeInt(v, i)) values[it.key()] = i;
            continue;
        }
        std::variant<int, bool> value;
        std::string why;
        if (checkValue(*key, doc, v, value, why)) {
            values[it.key()] = value;
        } else {
            r.damaged.push_back("\"" + it.key() + "\" (" + why + ")");
            damaged.push_back(key);
        }
    }
    for (const SettingKey& key : schema) {
        if (key.group == 0 || doc.json.contains(key.name)) continue;
        const bool partly = std::any_of(schema.begin(), schema.end(), [&](const SettingKey& k) {
            return k.group == key.group && doc.json.contains(k.name);
        });
        if (!partly) continue;
        r.damaged.push_back("\"" + key.name + "\" (missing)");
        damaged.push_back(&key);
    }
    auto goodInFallback = [&](const SettingKey& key, std::variant<int, bool>& value) {
        if (!fallback) return false;
        auto it = fallback->json.find(key.name);
        std::string why;
        return it != fallback->json.end() && checkValue(key, *fallback, *it, value, why);
    };
    std::vector<int> groupsDone;
    for (const SettingKey* key : damaged) {
        std::vector<const SettingKey*> members;
        if (key->group == 0) {
            members.push_back(key);
        } else {
            if (std::find(groupsDone.begin(), groupsDone.end(), key->group) != groupsDone.end()) continue;
            groupsDone.push_back(key->group);
            for (const SettingKey& k : schema)
                if (k.group == key->group) members.push_back(&k);
        }
        std::vector<std::variant<int, bool>> good(members.size());
        bool all = true;
        for (std::size_t i = 0; i < members.size() && all; ++i) all = goodInFallback(*members[i], good[i]);
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (all) {
                values[members[i]->name] = good[i];
                r.fromBackup.push_back(members[i]->name);
            } else {
                values.erase(members[i]->name);
                r.toDefault.push_back(members[i]->name);
            }
        }
    }
    return r;
}

// "damaged "a" (a string); took "a" from the backup B; "c" takes its default".
std::string repairText(const Repair& r, const std::string& backup) {
    std::string s = "damaged ";
    for (std::size_t i = 0; i < r.damaged.size(); ++i) s += (i ? ", " : "") + r.damaged[i];
    if (!r.fromBackup.empty()) s += "; took " + listKeys(r.fromBackup) + " from the backup " + backup;
    if (!r.toDefault.empty())
        s += "; " + listKeys(r.toDefault) + (r.toDefault.size() == 1 ? " takes its default" : " take their defaults");
    return s;
}

// True when the number written as `token` is beyond the range of a double. The same conversion as the
// JSON library's (strtod, with the locale's decimal point), so that the two agree on every number.
bool numberTooLarge(std::string token) {
    const lconv* loc = std::localeconv();
    const char point = loc && loc->decimal_point && *loc->decimal_point ? *loc->decimal_point : '.';
    std::replace(token.begin(), token.end(), '.', point);
    return std::isinf(std::strtod(token.c_str(), nullptr));
}

// The key a member's name token (a JSON string with its quotes) stands for.
bool keyOf(const std::string& token, std::string& key) {
    const Json k = Json::parse(token, nullptr, /*allow_exceptions=*/false);
    if (!k.is_string()) return false;
    key = k.get<std::string>();
    return true;
}

// Walks the tokens of `text` (not yet known to be valid JSON: the library judges that afterwards). Notes
// each top-level member's value text into doc.text, and gives `readable`: the text with every number
// too large for a double written as "0" padded with spaces (the same length), which the library reads.
void scanMembers(const std::string& text, Doc& doc, std::string& readable) {
    readable = text;
    const std::size_t n = text.size();
    int depth = 0;
    std::size_t lastEnd = 0, valueStart = 0, keyStart = 0, keyEnd = 0;
    enum class Member { None, Key, Colon, Value } member = Member::None;
    bool expectKey = false, valueTooLarge = false;
    auto finishMember = [&] {
        std::string key;
        if (member == Member::Value && keyOf(text.substr(keyStart, keyEnd - keyStart), key)) {
            // (a key written twice holds its last value, as the library reads it)
            doc.text[key] = text.substr(valueStart, lastEnd - valueStart);
            if (valueTooLarge) doc.tooLarge.insert(key);
            else doc.tooLarge.erase(key);
        }
        member = Member::None;
    };
    for (std::size_t i = 0; i < n;) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            ++i;
            continue;
        }
        const std::size_t start = i;
        if (depth == 1 && member == Member::Colon) {
            member = Member::Value;
            valueStart = start;
            valueTooLarge = false;
        }
        if (c == '"') {
            for (++i; i < n && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
            i = std::min(i + 1, n);
            if (depth == 1 && expectKey) {
                expectKey = false;
                member = Member::Key;
                keyStart = start;
                keyEnd = i;
            }
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            while (i < n && (text[i] == '-' || text[i] == '+' || text[i] == '.' || text[i] == 'e' || text[i] == 'E' ||
                             (text[i] >= '0' && text[i] <= '9')))
                ++i;
            if (numberTooLarge(text.substr(start, i - start))) {
                if (depth == 1 && member == Member::Value && valueStart == start) valueTooLarge = true;
                readable.replace(start, i - start, "0" + std::string(i - start - 1, ' '));
            }
        } else {
            ++i;
            if (c == '{' || c == '[') {
                if (++depth == 1) expectKey = c == '{';
            } else if (c == '}' || c == ']') {
                if (depth == 1) finishMember();
                --depth;
            } else if (c == ':' && depth == 1 && member == Member::Key) {
                member = Member::Colon;
            } else if (c == ',' && depth == 1) {
                finishMember();
                expectKey = true;
            }
        }
        lastEnd = i;
    }
}

// Parses a settings file's text; false when it is not a JSON object.
bool parseObject(const std::string& text, Doc& doc) {
    doc = Doc{};
    std::string readable;
    scanMembers(text, doc, readable);
    doc.json = Json::parse(readable, nullptr, /*allow_exceptions=*/false);
    return !doc.json.is_discarded() && doc.json.is_object();
}

// Reads and parses a backup file. False with the reason, an empty one when there is no backup.
bool readBackup(const std::string& path, Doc& doc, std::string& why, std::string& text) {
    why.clear();
    const ReadResult read = readFile(path, text, why);
    if (read == ReadResult::Missing) why.clear();
    if (read != ReadResult::Ok) return false;
    if (!parseObject(text, doc)) {
        why = "it could not be parsed";
        return false;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Parse and serialize
// ---------------------------------------------------------------------------------------------------

bool Settings::parse(const std::string& text, std::map<std::string, std::variant<int, bool>>& out) {
    std::vector<std::string> dropped;
    return parse(text, out, dropped);
}

bool Settings::parse(const std::string& text, std::map<std::string, std::variant<int, bool>>& out,
                     std::vector<std::string>& dropped) {
    out.clear();
    dropped.clear();
    Doc doc;
    if (!parseObject(text, doc)) return false;
    for (auto it = doc.json.begin(); it != doc.json.end(); ++it) {
        const nlohmann::json& v = it.value();
        int i = 0;
        if (doc.tooLarge.count(it.key())) dropped.push_back(it.key());
        else if (v.is_boolean()) out[it.key()] = v.get<bool>();
        else if (wholeInt(v, i)) out[it.key()] = i;
        else dropped.push_back(it.key());
    }
    return true;
}

namespace {

// A key that JSON writes as it stands: printable ASCII without quote or backslash.
bool plainKey(const std::string& key) {
    for (unsigned char c : key)
        if (c < 0x20 || c >= 0x7f || c == '"' || c == '\\') return false;
    return true;
}

std::string serialize(const Values& values, const RawValues& raw) {
    // Written as the JSON library writes an object (two-space indent, keys in order), the keys of `raw`
    // (undeclared, not set since) with their values' text as the file held it.
    if (values.empty() && raw.empty()) return "{}\n";
    std::string out = "{";
    char number[16];
    bool first = true;
    auto writeKey = [&](const std::string& key) {
        out += first ? "\n  " : ",\n  ";
        first = false;
        if (plainKey(key)) out += "\"" + key + "\"";
        else out += Json(key).dump(-1, ' ', false, Json::error_handler_t::replace);
        out += ": ";
    };
    auto v = values.begin();
    auto r = raw.begin();
    while (v != values.end() || r != raw.end()) {
        if (r != raw.end() && (v == values.end() || r->first <= v->first)) {
            writeKey(r->first);
            out += r->second;
            if (v != values.end() && v->first == r->first) ++v;
            ++r;
            continue;
        }
        writeKey(v->first);
        if (const bool* b = std::get_if<bool>(&v->second)) {
            out += *b ? "true" : "false";
        } else {
            const int n = std::snprintf(number, sizeof number, "%d", std::get<int>(v->second));
            out.append(number, static_cast<std::size_t>(n));
        }
        ++v;
    }
    out += "\n}\n";
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------
// Load
// ---------------------------------------------------------------------------------------------------

Settings::Settings(std::string folder, SettingsSchema schema)
    : folder_(folder.empty() ? std::string(".") : std::move(folder)),
      file_(joinPath(folder_, kFileName)),
      schema_(std::move(schema)) {
    load();
}

Settings::~Settings() {
    if (folderFd_ >= 0) ::close(folderFd_);
}

std::string Settings::defaultFolder(const std::string& name) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/" + name;  // a relative value is invalid: ignored
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0]) home = h;
    if (home.empty()) {
        if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) home = pw->pw_dir;
    }
    if (home.empty()) home = ".";
    return joinPath(home, ".local/share/" + name);
}

void Settings::load() {
    values_.clear();
    raw_.clear();
    badCopies_.clear();
    mainIsGood_ = synced_ = false;
    std::string why;
    if (!makeFolder(folder_, why)) {
        outcome_ = "defaults";
        warn("the folder " + folder_ + " cannot be used (" + why +
             "); using the default settings, and changes cannot be saved");
        return;
    }
    removeStaleTemps(folder_);

    const std::string file = filePath(), backup = file + ".bak", bad = file + ".bad";
    std::string text, backupText;
    const ReadResult read = readFile(file, text, why);
    Doc doc, backupDoc;
    std::string backupWhy;
    // The backup alone: its damaged values take their defaults, and it is kept as .bak.bad at the first
    // save (the save after that replaces the backup).
    auto takeBackup = [&] {
        const Repair r = takeValues(schema_, backupDoc, nullptr, values_, raw_);
        if (r.damaged.empty()) return std::string();
        badCopies_.emplace_back(std::string(kFileName) + ".bak.bad", backupText);
        return " (" + repairText(r, backup) + "); the backup will be kept as " + backup + ".bad at the next save";
    };
    if (read == ReadResult::Missing) {
        if (readBackup(backup, backupDoc, backupWhy, backupText)) {
            outcome_ = "backup";
            const std::string note = takeBackup();
            warn(file + " is missing; loaded the backup " + backup + note);
        } else if (backupWhy.empty()) {
            outcome_ = "new";  // a first start: nothing to say
        } else {
            outcome_ = "defaults";
            warn(file + " is missing and the backup " + backup + " is unusable (" + backupWhy +
                 "); using the default settings");
        }
        return;
    }

    if (read == ReadResult::Ok && parseObject(text, doc)) {
        Repair r = takeValues(schema_, doc, nullptr, values_, raw_);
        if (r.damaged.empty()) {
            outcome_ = "loaded";
            mainIsGood_ = synced_ = true;
            return;
        }
        // Damaged values: from the backup where it holds them good. The file stays until the first
        // save, which keeps it as the .bad file and does not make it the backup.
        const bool haveBackup = readBackup(backup, backupDoc, backupWhy, backupText);
        r = takeValues(schema_, doc, haveBackup ? &backupDoc : nullptr, values_, raw_);
        outcome_ = "repaired";
        badCopies_.emplace_back(std::string(kFileName) + ".bad", text);
        std::string note;
        if (!haveBackup && !r.toDefault.empty())
            note = backupWhy.empty() ? " (there is no backup)"
                                     : " (the backup " + backup + " is unusable: " + backupWhy + ")";
        warn(file + ": " + repairText(r, backup) + note + "; the file will be kept as " + bad + " at the next save");
        return;
    }

    values_.clear();
    raw_.clear();
    const std::string problem = read == ReadResult::Ok ? "could not be parsed" : "could not be read (" + why + ")";
    std::string moveWhy;
    const std::string moved = moveAside(file, bad, moveWhy) ? "moved it to " + bad
                                                            : "could not move it aside (" + moveWhy + ")";
    if (readBackup(backup, backupDoc, backupWhy, backupText)) {
        outcome_ = "backup";
        const std::string note = takeBackup();
        warn(file + " " + problem + "; " + moved + " and loaded the backup " + backup + note);
    } else {
        outcome_ = "defaults";
        warn(file + " " + problem + "; " + moved + "; " +
             (backupWhy.empty() ? "there is no backup" : "the backup " + backup + " is unusable too (" + backupWhy + ")") +
             ", so the default settings are used");
    }
}

// ---------------------------------------------------------------------------------------------------
// Write
// ---------------------------------------------------------------------------------------------------

bool Settings::flush() {
    const std::string& file = file_;
    auto fail = [&](const std::string& what) {
        warn("could not save " + file + " (" + what + "); the values are kept in memory and the file is unchanged");
        return false;
    };
    auto step = [&](const char* name) { return !hook_ || hook_(name); };

    // One look at the path per save (the folder may have been removed or replaced since the last one);
    // everything else goes through the folder's descriptor, without walking the path again.
    std::string why;
    struct stat folderStat {};
    if (!makeFolder(folder_, why, &folderStat)) return fail("the folder " + folder_ + " cannot be used: " + why);
    if (!openFolder(static_cast<unsigned long long>(folderStat.st_dev),
                    static_cast<unsigned long long>(folderStat.st_ino), why))
        return fail("the folder " + folder_ + " cannot be opened: " + why);
    const int dir = folderFd_;
    const long pid = static_cast<long>(::getpid());
    // The files with damaged values, kept once for the player before anything replaces them.
    for (const auto& [name, text] : badCopies_) {
        std::string badWhy;
        if (!keepBadCopy(dir, pid, name, text, badWhy)) {
            const std::string damaged = joinPath(folder_, name.substr(0, name.size() - 4));  // without ".bad"
            warn("could not keep the damaged " + damaged + " as " + joinPath(folder_, name) + " (" + badWhy + ")");
        }
    }
    badCopies_.clear();
    std::string temp;
    static const std::string tempPrefix = std::string(kFileName) + kTempInfix;
    if (!writeTemp(dir, tempPrefix.c_str(), pid, serialize(values_, raw_), temp, why)) return fail(why);
    if (!step("temp-written")) {
        ::unlinkat(dir, temp.c_str(), 0);
        return fail("interrupted after writing the temp file");
    }
    std::string backupWhy;
    const bool backupOk = !mainIsGood_ || saveBackup(dir, file, pid, backupWhy);
    if (!step("backup-saved")) {
        ::unlinkat(dir, temp.c_str(), 0);
        return fail("interrupted after saving the backup");
    }
    if (::renameat(dir, temp.c_str(), dir, kFileName) != 0) {
        const int err = errno;
        ::unlinkat(dir, temp.c_str(), 0);
        return fail("replacing the file: " + errorText(err));
    }
    step("renamed");
    mainIsGood_ = synced_ = true;
    batchPending_ = false;
    if (folderSyncError_ != 0) why = errorText(folderSyncError_);
    if (folderSyncError_ != 0 || !syncFolderFd(dir, why))
        warn("saved " + file + ", but syncing the folder failed (" + why + "); a power cut may lose the change");
    else if (!backupOk)
        warn("saved " + file + ", but the backup " + file + ".bak could not be refreshed (" + backupWhy + ")");
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Values
// ---------------------------------------------------------------------------------------------------

int Settings::getIntegerForKey(const std::string& key, int defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const int* i = std::get_if<int>(&it->second)) return *i;
    return std::get<bool>(it->second) ? 1 : 0;
}

bool Settings::getBoolForKey(const std::string& key, bool defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    if (const bool* b = std::get_if<bool>(&it->second)) return *b;
    return std::get<int>(it->second) != 0;
}

bool Settings::hasKey(const std::string& key) const { return values_.count(key) != 0; }

// Writes `text` as `badName` in the folder (replacing what is there) through a synced temp file.
bool Settings::keepBadCopy(int dirFd, long pid, const std::string& badName, const std::string& text, std::string& why) {
    const std::string prefix = std::string(kFileName) + kBadTempInfix;
    std::string temp;
    if (!writeTemp(dirFd, prefix.c_str(), pid, text, temp, why)) return false;
    if (::renameat(dirFd, temp.c_str(), dirFd, badName.c_str()) != 0) {
        // A rename cannot put a file over a folder: clear an old .bad folder first.
        if (::unlinkat(dirFd, badName.c_str(), 0) != 0) ::unlinkat(dirFd, badName.c_str(), AT_REMOVEDIR);
        if (::renameat(dirFd, temp.c_str(), dirFd, badName.c_str()) != 0) {
            why = errorText(errno);
            ::unlinkat(dirFd, temp.c_str(), 0);
            return false;
        }
    }
    return true;
}

bool Settings::set(const std::string& key, std::variant<int, bool> value) {
    if (raw_.erase(key)) synced_ = false;
    auto it = values_.find(key);
    if (it != values_.end()) {
        if (it->second == value && synced_) return true;
        it->second = value;
    } else {
        values_.emplace(key, value);
    }
    synced_ = false;
    if (batchDepth_ > 0) {
        batchPending_ = true;
        return true;
    }
    return flush();
}

bool Settings::Batch::close() {
    if (!settings_) return true;
    Settings* s = settings_;
    settings_ = nullptr;
    if (--s->batchDepth_ > 0 || !s->batchPending_) return true;
    return s->flush();
}

// Makes folderFd_ the folder found at the path (device and inode `dev`, `ino`). The descriptor is kept
// from one save to the next while the folder at the path is the same one (an open descriptor keeps its
// folder's inode from being reused). A folder that cannot be opened for reading (no read permission)
// is still written through an O_PATH descriptor; it cannot be synced then, and folderSyncError_ says why.
bool Settings::openFolder(unsigned long long dev, unsigned long long ino, std::string& why) {
    if (folderFd_ >= 0 && dev == folderDev_ && ino == folderIno_) return true;
    if (folderFd_ >= 0) ::close(folderFd_);
    folderFd_ = -1;
    folderSyncError_ = 0;
    int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 && errno != ENOENT && errno != ENOTDIR) {
        folderSyncError_ = errno;
        fd = ::open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    }
    if (fd < 0) {
        why = errorText(errno);
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        why = errorText(errno);
        ::close(fd);
        return false;
    }
    // Its own identity is kept: should the folder have been replaced since the stat, this is the one now
    // at the path, and the next save's stat tells the two apart.
    folderFd_ = fd;
    folderDev_ = static_cast<unsigned long long>(st.st_dev);
    folderIno_ = static_cast<unsigned long long>(st.st_ino);
    return true;
}

bool Settings::setIntegerForKey(const std::string& key, int value) { return set(key, value); }

bool Settings::setBoolForKey(const std::string& key, bool value) { return set(key, value); }

}  // namespace engine
