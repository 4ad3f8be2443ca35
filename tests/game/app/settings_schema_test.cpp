// The game's settings keys in the store (GameApp::settingsSchema): every key × every kind of damaged
// value × a backup that is good, damaged or missing. Asserted for each case: the values used, the one
// stderr line, the files left on disk before and after the first save, and that both totals (with the
// deal count) come from the same file.
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/GameApp.h"
#include "engine/Settings.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using engine::Settings;

struct Folder {
    std::string path;
    Folder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/gostop-schema-XXXXXX";
        path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string file(const std::string& suffix = "") const { return path + "/settings.json" + suffix; }
};

void writeBytes(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::optional<std::string> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int lines(const std::string& s) { return int(std::count(s.begin(), s.end(), '\n')); }

// The seven keys' values as the game reads them, with the readers' defaults.
using Used = std::map<std::string, json>;

Used usedBy(const Settings& s) {
    return {
        {"score_0", s.getIntegerForKey("score_0", 100000)},
        {"score_1", s.getIntegerForKey("score_1", 100000)},
        {"game_count", s.getIntegerForKey("game_count", 0)},
        {"language", s.getIntegerForKey("language", 0)},
        {"level", s.getIntegerForKey("level", 0)},
        {"is_sound_on", s.getBoolForKey("is_sound_on", true)},
        {"have_read_old_score", s.getBoolForKey("have_read_old_score", false)},
    };
}

const Used kMain = {{"score_0", 1000},   {"score_1", 2000},      {"game_count", 30},
                    {"language", 2},     {"level", 1},           {"is_sound_on", false},
                    {"have_read_old_score", true}};
const Used kBackup = {{"score_0", 111},   {"score_1", 222},      {"game_count", 3},
                      {"language", 3},    {"level", 0},          {"is_sound_on", true},
                      {"have_read_old_score", false}};
const Used kDefaults = {{"score_0", 100000}, {"score_1", 100000},   {"game_count", 0},
                        {"language", 0},     {"level", 0},          {"is_sound_on", true},
                        {"have_read_old_score", false}};
const std::vector<std::string> kTotals = {"score_0", "score_1", "game_count"};

// Keys the game does not know, which must be written back as they stand: each value's text as the file
// holds it (numbers a rewrite would change included).
const std::vector<std::pair<std::string, std::string>> kUnknown = {
    {"extra", "\"kept as it is\""}, {"nested", "{\"list\": [1, 2.5, null, 1e400]}"}, {"frac", "0.25"},
    {"whole", "3.0"}, {"big", "1e300"}, {"tenth", "1.10"}, {"long", "123456789012345678901234567890"},
    {"huge", "-1e400"},
};

// A value the JSON library cannot hold (a number too large for a double): written into the file as this
// text in place of the string "@text".
const std::string kTextMark = "@text";

std::string fileText(const Used& values, const std::string& key = "", const json* damaged = nullptr,
                     bool unknown = true, const std::string& damagedText = "") {
    json doc = json::object();
    for (const auto& [k, v] : values) doc[k] = v;
    if (damaged) doc[key] = *damaged;
    std::string text = doc.dump(2) + "\n";
    if (!damagedText.empty()) text.replace(text.find("\"" + kTextMark + "\""), kTextMark.size() + 2, damagedText);
    if (unknown)
        for (const auto& [k, v] : kUnknown) text.insert(1, "\n  \"" + k + "\": " + v + ",");
    return text;
}

struct Damage {
    std::string name;
    json value;
    std::string says;  // the message's description of the value
    std::string text = "";  // the value's text in the file, when the JSON library cannot hold it
};

// Every kind of damaged value for a key of this type and range.
std::vector<Damage> damagesFor(const engine::SettingKey& key) {
    std::vector<Damage> d = {
        {"a string", json("12"), "a string"}, {"null", json(nullptr), "null"},
        {"an object", json::object({{"a", 1}}), "an object"}, {"a list", json::array({1}), "a list"},
    };
    d.push_back({"too large for a double", json(kTextMark), "a number too large", "1e400"});
    d.push_back({"too small for a double", json(kTextMark), "a number too large", "-1e400"});
    if (key.type == engine::SettingKey::Type::Boolean) {
        d.push_back({"a number", json(1), "a number where true or false is wanted"});
        d.push_back({"a whole float", json(1.0), "a number where true or false is wanted"});
        d.push_back({"a fraction", json(0.5), "a fraction"});
        return d;
    }
    d.push_back({"a boolean", json(true), "a boolean"});
    d.push_back({"a fraction", json(1.5), "a fraction"});
    d.push_back({"above the int range", json(2147483648LL), "a number outside the int range"});
    d.push_back({"below the int range", json(-2147483649LL), "a number outside the int range"});
    d.push_back({"a huge whole float", json(1e30), "a number outside the int range"});
    if (key.min != INT_MIN) d.push_back({"below its range", json(key.min - 1), std::to_string(key.min - 1) + ", "});
    if (key.max != INT_MAX) d.push_back({"above its range", json(key.max + 1), std::to_string(key.max + 1) + ", "});
    return d;
}

struct Case {
    std::string name;
    std::optional<std::string> main, backup;  // the files before the load (nullopt: none)
    std::string outcome;
    Used used;
    std::vector<std::string> says;  // in the one stderr line; empty: no line
    bool repaired = false;           // the main file held damaged values (kept as .bad at the first save)
    bool backupKept = false;         // the backup, loaded in the file's place, held damaged values (.bak.bad)
};

std::vector<Case> cases() {
    std::vector<Case> out;
    for (const engine::SettingKey& key : GameApp::settingsSchema()) {
        const bool grouped = key.group != 0;
        for (const Damage& d : damagesFor(key)) {
            for (const char* backupKind : {"good", "damaged", "missing"}) {
                Case c;
                c.name = key.name + " is " + d.name + ", backup " + backupKind;
                c.main = fileText(kMain, key.name, &d.value, true, d.text);
                c.outcome = "repaired";
                c.repaired = true;
                c.used = kMain;
                c.says = {"\"" + key.name + "\" (" + d.says};
                const std::string bk = backupKind;
                if (bk == "good") c.backup = fileText(kBackup, "", nullptr, false);
                if (bk == "damaged") c.backup = fileText(kBackup, key.name, &d.value, false, d.text);
                const bool fromBackup = bk == "good";
                const Used& source = fromBackup ? kBackup : kDefaults;
                if (grouped) {
                    for (const std::string& k : kTotals) c.used[k] = source.at(k);
                    c.says.push_back(fromBackup ? "took \"score_0\", \"score_1\", \"game_count\" from the backup"
                                                : "\"score_0\", \"score_1\", \"game_count\" take their defaults");
                } else {
                    c.used[key.name] = source.at(key.name);
                    c.says.push_back(fromBackup ? "took \"" + key.name + "\" from the backup"
                                                : "\"" + key.name + "\" takes its default");
                }
                if (bk == "missing") c.says.push_back("(there is no backup)");
                out.push_back(c);
            }
        }
    }
    // A good group in the backup is taken only whole: one of its keys missing there is not enough.
    {
        json backup = json::parse(fileText(kBackup, "", nullptr, false));
        backup.erase("game_count");
        const json text("x");
        out.push_back({"score_1 damaged, the backup lacks game_count", fileText(kMain, "score_1", &text),
                       backup.dump(2), "repaired", kMain, {"\"score_1\" (a string)", "take their defaults"}, true});
        for (const std::string& k : kTotals) out.back().used[k] = kDefaults.at(k);
    }
    // One of the group missing while the others are there: the group is damaged. None of it there (a file
    // written before any deal) is a fresh start.
    for (const std::string& gone : kTotals) {
        for (const bool goodBackup : {true, false}) {
            Used without = kMain;
            without.erase(gone);
            Case c{gone + " missing, backup " + (goodBackup ? "good" : "missing"), fileText(without),
                   goodBackup ? std::optional<std::string>(fileText(kBackup, "", nullptr, false)) : std::nullopt,
                   "repaired", kMain,
                   {"\"" + gone + "\" (missing)", goodBackup ? "took \"score_0\", \"score_1\", \"game_count\" from the backup"
                                                         : "\"score_0\", \"score_1\", \"game_count\" take their defaults"},
                   true};
            for (const std::string& k : kTotals) c.used[k] = (goodBackup ? kBackup : kDefaults).at(k);
            out.push_back(c);
        }
    }
    {
        Used none = kMain;
        for (const std::string& k : kTotals) none.erase(k);
        Used used = kMain;
        for (const std::string& k : kTotals) used[k] = kDefaults.at(k);
        out.push_back({"none of the group", fileText(none), fileText(kBackup, "", nullptr, false), "loaded", used, {}});
    }
    // Two damaged keys, one of the group and one alone: each named, each from where it came.
    {
        Used doc = kMain;
        doc["game_count"] = -3;
        doc["language"] = 9;
        Case c{"game_count and language damaged", fileText(doc), fileText(kBackup, "", nullptr, false), "repaired", kMain,
               {"\"game_count\" (-3, below 0), \"language\" (9, outside 0..4)",
                "took \"score_0\", \"score_1\", \"game_count\", \"language\" from the backup"},
               true};
        for (const char* k : {"score_0", "score_1", "game_count", "language"}) c.used[k] = kBackup.at(k);
        out.push_back(c);
    }
    // Whole numbers written as floats are still read; a file without damage is loaded in silence.
    {
        Used doc = kMain;
        doc["score_0"] = 1000.0;
        doc["game_count"] = 30.0;
        doc["language"] = 2.0;
        out.push_back({"whole floats", fileText(doc), fileText(kBackup, "", nullptr, false), "loaded", kMain, {}});
        doc["score_0"] = -2147483648.0;
        doc["score_1"] = 2147483647;
        Used limits = kMain;
        limits["score_0"] = INT_MIN;
        limits["score_1"] = INT_MAX;
        out.push_back({"totals at the int limits", fileText(doc), std::nullopt, "loaded", limits, {}});
    }
    // The file cannot be parsed, and the backup used instead holds damaged values: those take their
    // defaults (the group whole), the rest of the backup is used.
    {
        Used used = kBackup;
        used["language"] = 0;
        json backup = json::parse(fileText(kBackup, "", nullptr, false));
        backup["language"] = "ja";
        out.push_back({"unparseable file, backup with a damaged language", std::string("{\"score_0\": 1"), backup.dump(2),
                       "backup", used, {"could not be parsed", "\"language\" (a string)", "\"language\" takes its default"}});
        out.back().backupKept = true;
        Used totalsDefault = kBackup;
        for (const std::string& k : kTotals) totalsDefault[k] = kDefaults.at(k);
        backup = json::parse(fileText(kBackup, "", nullptr, false));
        backup["score_1"] = true;
        out.push_back({"file missing, backup with a boolean total", std::nullopt, backup.dump(2), "backup", totalsDefault,
                       {"is missing", "\"score_1\" (a boolean)", "take their defaults"}});
        out.back().backupKept = true;
    }
    return out;
}

TEST(SettingsSchema, EveryDamagedValueIsReplacedAndTheGoodBackupKept) {
    const GameApp app;  // names the program on stderr
    const engine::SettingsSchema schema = GameApp::settingsSchema();
    int count = 0;
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        ++count;
        Folder t;
        ASSERT_FALSE(t.path.empty());
        if (c.main) writeBytes(t.file(), *c.main);
        if (c.backup) writeBytes(t.file(".bak"), *c.backup);

        testing::internal::CaptureStderr();
        Settings s(t.path, schema);
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_EQ(s.loadOutcome(), c.outcome);
        const Used used = usedBy(s);
        EXPECT_EQ(json(used).dump(), json(c.used).dump());
        // Both totals and the count come from one file: the file, the backup or the defaults.
        auto totalsOf = [](const Used& u) { return std::vector<json>{u.at("score_0"), u.at("score_1"), u.at("game_count")}; };
        const auto totals = totalsOf(used);
        EXPECT_TRUE(totals == totalsOf(c.used)) << "totals from one file";
        if (c.outcome != "loaded") {
            EXPECT_TRUE(totals == totalsOf(kMain) || totals == totalsOf(kBackup) || totals == totalsOf(kDefaults));
        }

        if (c.says.empty()) {
            EXPECT_EQ(err, "");
        } else {
            EXPECT_EQ(lines(err), 1) << err;
            EXPECT_EQ(err.rfind("gostop: settings: " + t.file(), 0), 0u) << err;
            for (const std::string& part : c.says) EXPECT_NE(err.find(part), std::string::npos) << part << "\n" << err;
        }

        // The load writes nothing: the damaged file stays, the backup is untouched.
        if (c.repaired) {
            EXPECT_EQ(readBytes(t.file()), c.main);
            EXPECT_NE(err.find("kept as " + t.file(".bad") + " at the next save"), std::string::npos) << err;
        }
        if (c.backupKept) {
            EXPECT_NE(err.find("the backup will be kept as " + t.file(".bak.bad") + " at the next save"), std::string::npos)
                << err;
        }
        EXPECT_FALSE(fs::exists(t.file(".bad")) && c.repaired);
        EXPECT_FALSE(fs::exists(t.file(".bak.bad")));
        EXPECT_EQ(readBytes(t.file(".bak")), c.backup);

        // The first save (as the launch's language write, of the value in use): the damaged file is
        // kept as .bad, the backup stays the good one, and the file holds the values in use.
        testing::internal::CaptureStderr();
        EXPECT_TRUE(s.setIntegerForKey("language", used.at("language").get<int>()));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        if (c.repaired) {
            EXPECT_EQ(readBytes(t.file(".bad")), c.main);
            EXPECT_EQ(readBytes(t.file(".bak")), c.backup);
        }
        EXPECT_EQ(readBytes(t.file(".bak.bad")), c.backupKept ? c.backup : std::optional<std::string>());
        testing::internal::CaptureStderr();
        Settings again(t.path, schema);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(again.loadOutcome(), "loaded");
        EXPECT_EQ(json(usedBy(again)).dump(), json(c.used).dump());
        // Keys the game does not know are written back as they stand.
        const std::string saved = readBytes(t.file()).value_or("");
        if (c.main && c.main->find("kept as it is") != std::string::npos && c.outcome != "backup") {
            for (const auto& [k, v] : kUnknown) EXPECT_NE(saved.find("\n  \"" + k + "\": " + v), std::string::npos) << k;
        }
        // The second save refreshes the backup from the file the first one wrote, as ever.
        const std::string first = readBytes(t.file()).value_or("");
        EXPECT_TRUE(again.setBoolForKey("is_sound_on", !used.at("is_sound_on").get<bool>()));
        EXPECT_EQ(readBytes(t.file(".bak")), first);
        if (c.repaired) {
            EXPECT_EQ(readBytes(t.file(".bad")), c.main) << "kept once, not replaced by a good file";
        }
        EXPECT_EQ(readBytes(t.file(".bak.bad")), c.backupKept ? c.backup : std::optional<std::string>()) << "the backup's values kept";
    }
    EXPECT_GT(count, 7 * 3 * 5);
}

// The game hands its keys to the store it opens.
TEST(SettingsSchema, TheGameHandsItsKeysToItsStore) {
    Folder t;
    writeBytes(t.file(), "{\"score_0\": \"5\", \"score_1\": 7, \"game_count\": 2}");
    GameApp app;
    app.setSettingsFolder(t.path);
    testing::internal::CaptureStderr();
    engine::Settings* s = app.getSettings();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(s->loadOutcome(), "repaired");
    EXPECT_EQ(s->getIntegerForKey("score_1", 100000), 100000) << "the totals come from one file";
    EXPECT_EQ(s->schema().size(), GameApp::settingsSchema().size());
    EXPECT_NE(err.find("\"score_0\" (a string)"), std::string::npos) << err;
}

}  // namespace
