// The settings store: what a load makes of every kind of file it may find, the backup, failed writes,
// and kills in the middle of writes (forked children killed with SIGKILL).
//
// Tests run as root, so permissions cannot make a file unreadable: a folder stands in the file's place,
// a regular file stands in the folder's place, and a file-size limit (RLIMIT_FSIZE) makes writes fail.

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/Settings.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct TempFolder {
    std::string path;
    TempFolder() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern = std::string(base && base[0] ? base : "/tmp") + "/settings-test-XXXXXX";
        path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
    std::string file(const std::string& name = "settings.json") const { return path + "/" + name; }
};

void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int countLines(const std::string& s) { return int(std::count(s.begin(), s.end(), '\n')); }

std::vector<std::string> tempFilesIn(const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (name.find(".tmp.") != std::string::npos) out.push_back(name);
    }
    return out;
}

// The file a good store writes (main) and an older good one (backup).
const std::string kGood = "{\n  \"coins\": 1200,\n  \"sound\": true\n}\n";
const std::string kGoodBackup = "{\n  \"coins\": 7,\n  \"sound\": false\n}\n";

using Values = std::map<std::string, std::variant<int, bool>>;

TEST(SettingsLoad, EveryKindOfFileGivesItsStatedOutcome) {
    struct Row {
        std::string name;
        std::function<void(const TempFolder&)> setup;
        std::string outcome;
        Values values;
        bool badKept = false;       // the main file was moved to settings.json.bad
        std::string message;        // expected in the one stderr line; empty = no line at all
        std::string folder = "";    // opened below the temp folder (empty: the temp folder itself)
    };
    auto main = [](std::string bytes) { return [bytes](const TempFolder& t) { writeBytes(t.file(), bytes); }; };
    auto mainAndBackup = [](std::string bytes) {
        return [bytes](const TempFolder& t) {
            writeBytes(t.file(), bytes);
            writeBytes(t.file("settings.json.bak"), kGoodBackup);
        };
    };
    const Values good{{"coins", 1200}, {"sound", true}};
    const Values backup{{"coins", 7}, {"sound", false}};

    std::vector<Row> rows = {
        {"no file yet", [](const TempFolder&) {}, "new", {}, false, ""},
        {"good file", main(kGood), "loaded", good, false, ""},
        {"good file, stale temp files of a crash",
         [](const TempFolder& t) {
             writeBytes(t.file(), kGood);
             writeBytes(t.file("settings.json.tmp.Ab12Cd"), "{\"coins\": 99");
         },
         "loaded", good, false, ""},
        {"file missing, good backup", [](const TempFolder& t) { writeBytes(t.file("settings.json.bak"), kGoodBackup); },
         "backup", backup, false, "is missing"},
        {"garbage bytes", mainAndBackup(std::string("\x89PNG\r\n\x1a\n\0\0\xff\xfe garbage", 20)), "backup", backup,
         true, "could not be parsed"},
        {"invalid UTF-8 in a key", mainAndBackup("{\"co\xffins\": 1}"), "backup", backup, true, "could not be parsed"},
        {"a JSON array", mainAndBackup("[1, 2, 3]"), "backup", backup, true, "could not be parsed"},
        {"a JSON number", mainAndBackup("42"), "backup", backup, true, "could not be parsed"},
        {"JSON null", mainAndBackup("null"), "backup", backup, true, "could not be parsed"},
        {"text after the object", mainAndBackup(kGood + "}"), "backup", backup, true, "could not be parsed"},
        // A number beyond the range of a double is kept as it stands, like any other value of a key that
        // is not declared; the rest of the file is read.
        {"a number beyond any range",
         mainAndBackup("{\"coins\": 1e400, \"sound\": true, \"list\": [-1e400], \"twice\": 1e999, \"twice\": 4}"),
         "loaded", {{"sound", true}, {"twice", 4}}, false, ""},
        // Without a schema no key is declared: values that are not whole numbers or booleans are kept
        // (written back as they stand) but read as absent, in silence.
        {"undeclared keys of any value: kept, numbers and booleans readable",
         main("{\"coins\": \"1200\", \"sound\": true, \"level\": 3, \"list\": [1], \"obj\": {}, \"frac\": 1.5,"
              " \"nil\": null, \"whole\": 4.0}"),
         "loaded", {{"sound", true}, {"level", 3}, {"whole", 4}}, false, ""},
        {"huge and negative numbers",
         main("{\"max\": 2147483647, \"min\": -2147483648, \"over\": 2147483648, \"under\": -2147483649,"
              " \"huge\": 99999999999999999999999, \"neg\": -5}"),
         "loaded", {{"max", INT_MAX}, {"min", INT_MIN}, {"neg", -5}}, false, ""},
        {"unreadable file (a folder in its place), old .bad replaced",
         [](const TempFolder& t) {
             fs::create_directory(t.file());
             writeBytes(t.file() + "/inside", "x");
             writeBytes(t.file("settings.json.bak"), kGoodBackup);
             writeBytes(t.file("settings.json.bad"), "an older bad file");
         },
         "backup", backup, true, "it is a folder"},
        {"a FIFO in the file's place",
         [](const TempFolder& t) {
             ::mkfifo(t.file().c_str(), 0600);
             writeBytes(t.file("settings.json.bak"), kGoodBackup);
         },
         "backup", backup, true, "not a regular file"},
        {"a file too large to be ours", mainAndBackup(std::string(2 << 20, ' ') + "{}"), "backup", backup, true,
         "too large"},
        {"bad file, bad backup",
         [](const TempFolder& t) {
             writeBytes(t.file(), "{\"coins\": 12");
             writeBytes(t.file("settings.json.bak"), "{\"coins\"");
         },
         "defaults", {}, true, "unusable too"},
        {"bad file, no backup", main("{\"coins\":"), "defaults", {}, true, "there is no backup"},
        {"file missing, bad backup", [](const TempFolder& t) { writeBytes(t.file("settings.json.bak"), "[]"); },
         "defaults", {}, false, "unusable"},
        {"unusable folder (its parent is a file)", [](const TempFolder& t) { writeBytes(t.file("plain"), "x"); },
         "defaults", {}, false, "cannot be used", "plain/gostop"},
        {"unusable folder (a file in its place)", [](const TempFolder& t) { writeBytes(t.file("plain"), "x"); },
         "defaults", {}, false, "not a folder", "plain"},
    };
    // A file cut short anywhere before its end (a crash of some other writer, a full disk) is bad.
    for (std::size_t cut : {std::size_t(0), std::size_t(1), std::size_t(9), kGood.size() / 2, kGood.size() - 3})
        rows.push_back({"truncated at " + std::to_string(cut), mainAndBackup(kGood.substr(0, cut)), "backup", backup,
                        true, "could not be parsed"});

    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder t;
        ASSERT_FALSE(t.path.empty());
        row.setup(t);
        const std::string folder = row.folder.empty() ? t.path : t.path + "/" + row.folder;
        const bool hadMain = fs::exists(fs::symlink_status(t.file()));
        const std::string backupBefore = readBytes(t.file("settings.json.bak"));
        const std::string mainBefore = hadMain && fs::is_regular_file(t.file()) ? readBytes(t.file()) : "";

        testing::internal::CaptureStderr();
        Settings s(folder);
        const std::string err = testing::internal::GetCapturedStderr();

        EXPECT_EQ(s.loadOutcome(), row.outcome);
        Values got;
        for (const auto& [key, value] : row.values) {
            EXPECT_TRUE(s.hasKey(key)) << key;
            if (std::holds_alternative<int>(value)) {
                EXPECT_EQ(s.getIntegerForKey(key, -99), std::get<int>(value)) << key;
            } else {
                EXPECT_EQ(s.getBoolForKey(key, false), std::get<bool>(value)) << key;
            }
        }
        for (const char* absent : {"coins", "sound", "over", "list", "frac"}) {
            if (!row.values.count(absent)) {
                EXPECT_FALSE(s.hasKey(absent)) << absent;
            }
        }
        if (row.message.empty()) {
            EXPECT_EQ(err, "");
        } else {
            EXPECT_EQ(countLines(err), 1) << err;
            EXPECT_NE(err.find(row.message), std::string::npos) << err;
            EXPECT_NE(err.find(row.folder.empty() ? t.file() : folder), std::string::npos) << "names the file: " << err;
        }
        // A bad file is kept for inspection; a good backup is never touched by a load.
        EXPECT_EQ(fs::exists(fs::symlink_status(t.file("settings.json.bad"))), row.badKept);
        if (row.badKept) {
            EXPECT_FALSE(fs::exists(fs::symlink_status(t.file())));
            if (!mainBefore.empty()) {  // (a FIFO or folder moved aside is not read back)
                EXPECT_EQ(readBytes(t.file("settings.json.bad")), mainBefore);
            }
        }
        EXPECT_EQ(readBytes(t.file("settings.json.bak")), backupBefore);
        EXPECT_TRUE(tempFilesIn(t.path).empty());

        // Whatever was found, the store works from here on when its folder can hold a file.
        testing::internal::CaptureStderr();
        const bool saved = s.setIntegerForKey("coins", 55);
        const std::string writeErr = testing::internal::GetCapturedStderr();
        EXPECT_EQ(s.getIntegerForKey("coins"), 55) << "kept in memory";
        if (row.outcome == "defaults" && !row.folder.empty()) {
            EXPECT_FALSE(saved);
            EXPECT_EQ(countLines(writeErr), 1) << writeErr;
        } else {
            EXPECT_TRUE(saved) << writeErr;
            Settings again(folder);
            EXPECT_EQ(again.loadOutcome(), "loaded");
            EXPECT_EQ(again.getIntegerForKey("coins"), 55);
            // The first save after a recovery must not replace the good backup with nothing.
            if (row.outcome == "backup") {
                EXPECT_EQ(readBytes(t.file("settings.json.bak")), backupBefore);
            }
        }
    }
}

// Keys the application did not declare are written back as they stand, whatever they hold; a declared
// key is checked against its type and range.
TEST(SettingsLoad, UndeclaredKeysAreWrittenBackAsTheyStand) {
    TempFolder t;
    const nlohmann::json odd = {{"name", "x\u00e9"}, {"list", {1, 2.5, nullptr, {{"a", false}}}}, {"frac", 0.125},
                                {"over", 4294967296LL}, {"nil", nullptr}};
    nlohmann::json doc = odd;
    doc["coins"] = 5;
    writeBytes(t.file(), doc.dump());
    const SettingsSchema schema = {SettingKey::integer("coins", 0, 10)};
    testing::internal::CaptureStderr();
    Settings s(t.path, schema);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(s.loadOutcome(), "loaded");
    EXPECT_FALSE(s.hasKey("name"));
    EXPECT_EQ(s.getIntegerForKey("over", -1), -1) << "out of the int range: read as absent";
    ASSERT_TRUE(s.setIntegerForKey("coins", 6));
    const nlohmann::json back = nlohmann::json::parse(readBytes(t.file()));
    for (const auto& [k, v] : odd.items()) EXPECT_EQ(back.at(k), v) << k;
    EXPECT_EQ(back.at("coins"), 6);
    // Setting an undeclared key that held another value replaces it.
    ASSERT_TRUE(s.setBoolForKey("name", true));
    EXPECT_EQ(nlohmann::json::parse(readBytes(t.file())).at("name"), true);
}

TEST(SettingsWrite, EachSaveKeepsThePreviousFileAsTheBackup) {
    TempFolder t;
    Settings s(t.path);
    EXPECT_EQ(s.loadOutcome(), "new");
    EXPECT_TRUE(s.setIntegerForKey("coins", 1));
    EXPECT_FALSE(fs::exists(t.file("settings.json.bak"))) << "no earlier file to keep";
    EXPECT_TRUE(s.setBoolForKey("sound", true));
    EXPECT_TRUE(s.setIntegerForKey("coins", 2));

    Values main, backup;
    ASSERT_TRUE(Settings::parse(readBytes(t.file()), main));
    ASSERT_TRUE(Settings::parse(readBytes(t.file("settings.json.bak")), backup));
    EXPECT_EQ(main, (Values{{"coins", 2}, {"sound", true}}));
    EXPECT_EQ(backup, (Values{{"coins", 1}, {"sound", true}}));
    EXPECT_NE(readBytes(t.file()).find("\"coins\": 2"), std::string::npos) << "human-readable";
    EXPECT_TRUE(tempFilesIn(t.path).empty());

    // Setting what the file already holds writes nothing (the backup stays one save behind).
    EXPECT_TRUE(s.setIntegerForKey("coins", 2));
    ASSERT_TRUE(Settings::parse(readBytes(t.file("settings.json.bak")), backup));
    EXPECT_EQ(backup.at("coins"), (std::variant<int, bool>(1)));

    // A bool read as an integer and back.
    EXPECT_EQ(s.getIntegerForKey("sound"), 1);
    EXPECT_TRUE(s.getBoolForKey("coins"));
    EXPECT_EQ(s.getIntegerForKey("absent", 42), 42);
}

TEST(SettingsWrite, AFailedWriteKeepsTheValuesInMemoryAndTheOldFile) {
    // Failures injected between the temp file and the rename, and a real one: the file-size limit makes
    // the temp file's write fail with EFBIG (as a full disk fails with ENOSPC), root or not.
    struct Row {
        const char* name;
        const char* failAt;  // hook step that fails, or null for the size limit
        const char* message;
    } rows[] = {
        {"after the temp file is written", "temp-written", "interrupted after writing the temp file"},
        {"after the backup is saved", "backup-saved", "interrupted after saving the backup"},
        {"the temp file cannot be written", nullptr, "File too large"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TempFolder t;
        {
            // A file of some size, so that the size limit below stops the file but not the stderr line.
            Settings first(t.path);
            for (int k = 0; k < 100; ++k) first.setIntegerForKey("key" + std::to_string(k), k);
            ASSERT_TRUE(first.setIntegerForKey("coins", 10));
            ASSERT_TRUE(first.setIntegerForKey("coins", 20));
        }
        const std::string before = readBytes(t.file()), backupBefore = readBytes(t.file("settings.json.bak"));
        Settings s(t.path);
        if (row.failAt) s.setWriteHookForTesting([&](const std::string& step) { return step != row.failAt; });

        rlimit old{};
        ::getrlimit(RLIMIT_FSIZE, &old);
        auto previous = ::signal(SIGXFSZ, SIG_IGN);
        if (!row.failAt) {
            rlimit tiny = old;
            tiny.rlim_cur = 1024;
            ::setrlimit(RLIMIT_FSIZE, &tiny);
        }
        testing::internal::CaptureStderr();
        const bool saved = s.setIntegerForKey("coins", 30);
        const std::string err = testing::internal::GetCapturedStderr();
        ::setrlimit(RLIMIT_FSIZE, &old);
        ::signal(SIGXFSZ, previous);

        EXPECT_FALSE(saved);
        EXPECT_EQ(s.getIntegerForKey("coins"), 30) << "kept in memory";
        EXPECT_EQ(countLines(err), 1) << err;
        EXPECT_NE(err.find(row.message), std::string::npos) << err;
        EXPECT_NE(err.find(t.file()), std::string::npos) << err;
        EXPECT_EQ(readBytes(t.file()), before) << "old file intact";
        EXPECT_TRUE(tempFilesIn(t.path).empty()) << "no temp file left behind";
        EXPECT_EQ(Settings(t.path).getIntegerForKey("coins"), 20);
        if (!row.failAt) {
            EXPECT_EQ(readBytes(t.file("settings.json.bak")), backupBefore);
        }

        // Once writing works again, the next save stores everything held in memory.
        s.setWriteHookForTesting(nullptr);
        EXPECT_TRUE(s.setBoolForKey("sound", true));
        Settings reopened(t.path);
        EXPECT_EQ(reopened.getIntegerForKey("coins"), 30);
        EXPECT_TRUE(reopened.getBoolForKey("sound"));
        EXPECT_EQ(reopened.loadOutcome(), "loaded");
    }
}

TEST(SettingsWrite, ASetRepeatedAfterAFailedSaveIsWritten) {
    TempFolder t;
    Settings s(t.path);
    ASSERT_TRUE(s.setIntegerForKey("coins", 1));
    s.setWriteHookForTesting([](const std::string&) { return false; });
    testing::internal::CaptureStderr();
    EXPECT_FALSE(s.setIntegerForKey("coins", 2));
    testing::internal::GetCapturedStderr();
    s.setWriteHookForTesting(nullptr);
    EXPECT_TRUE(s.setIntegerForKey("coins", 2));
    EXPECT_EQ(Settings(t.path).getIntegerForKey("coins"), 2);
}

// Children that write the store over and over are killed at random moments; after every kill the file
// must parse, hold a value no older than the one seen after the previous kill, and the next load must be
// clean. Then a kill at each step of a write, on purpose.
TEST(SettingsCrash, AKillAtAnyMomentLeavesTheOldOrTheNewFile) {
    TempFolder t;
    {
        Settings seed(t.path);
        for (int k = 0; k < 40; ++k) seed.setIntegerForKey("key" + std::to_string(k), 0);  // a file of some size
        seed.setIntegerForKey("n", 0);
    }
    std::mt19937 random(20240611);
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kKills = 120;  // a sanitized fork is slow; fewer kills keep the test short
#else
    constexpr int kKills = 300;
#endif
    int lastSeen = 0, interruptedWrites = 0;
    const auto started = std::chrono::steady_clock::now();
    for (int i = 0; i < kKills; ++i) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            Settings s(t.path);
            int n = s.getIntegerForKey("n", -1000000);
            if (::write(ready[1], "r", 1) != 1) ::_exit(3);
            for (;;) {
                ++n;
                s.setIntegerForKey("key" + std::to_string(n % 40), n);
                s.setIntegerForKey("n", n);
            }
        }
        ::close(ready[1]);
        char c = 0;
        ASSERT_EQ(::read(ready[0], &c, 1), 1);
        ::close(ready[0]);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 4000));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer died on its own, status " << status;

        if (!tempFilesIn(t.path).empty()) ++interruptedWrites;
        Values main, backup;
        ASSERT_TRUE(Settings::parse(readBytes(t.file()), main)) << "after kill " << i;
        ASSERT_TRUE(Settings::parse(readBytes(t.file("settings.json.bak")), backup)) << "after kill " << i;
        ASSERT_TRUE(std::holds_alternative<int>(main["n"]));
        const int n = std::get<int>(main["n"]);
        ASSERT_GE(n, lastSeen) << "an older file came back after kill " << i;
        lastSeen = n;
        ASSERT_FALSE(fs::exists(t.file("settings.json.bad")));
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("[ settings ] %d kills, %d of them inside a write, counter reached %d, %.2f s\n", kKills, interruptedWrites,
                lastSeen, seconds);
    EXPECT_GT(lastSeen, 0) << "the children never completed a write";

    for (const char* step : {"temp-written", "backup-saved", "renamed"}) {
        SCOPED_TRACE(step);
        const int before = Settings(t.path).getIntegerForKey("n");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Settings s(t.path);
            s.setWriteHookForTesting([step](const std::string& at) {
                if (at == step) ::raise(SIGKILL);
                return true;
            });
            s.setIntegerForKey("n", before + 1);
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        testing::internal::CaptureStderr();
        Settings after(t.path);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(after.loadOutcome(), "loaded");
        EXPECT_EQ(after.getIntegerForKey("n"), std::string(step) == "renamed" ? before + 1 : before);
        EXPECT_TRUE(tempFilesIn(t.path).empty()) << "the load clears what the crash left";
    }
}

// The three values a finished deal stores, and a hook that counts the saves that reached the rename.
struct SaveCounter {
    int saves = 0;
    Settings::WriteHook hook() {
        return [this](const std::string& step) {
            if (step == "renamed") ++saves;
            return true;
        };
    }
};

void setDealValues(Settings& s, int score0, int score1, int count) {
    s.setIntegerForKey("score_0", score0);
    s.setIntegerForKey("score_1", score1);
    s.setIntegerForKey("game_count", count);
}

TEST(SettingsBatch, SetsInsideABatchAreSavedOnceWhenTheOutermostBatchCloses) {
    TempFolder t;
    Settings s(t.path);
    setDealValues(s, 100, 100, 0);
    SaveCounter counter;
    s.setWriteHookForTesting(counter.hook());
    const std::string before = readBytes(t.file());
    {
        Settings::Batch batch(s);
        EXPECT_TRUE(s.setIntegerForKey("score_0", 150));
        {
            Settings::Batch inner(s);
            EXPECT_TRUE(s.setIntegerForKey("score_1", 50));
        }
        EXPECT_TRUE(s.setIntegerForKey("game_count", 1));
        EXPECT_EQ(s.getIntegerForKey("score_1"), 50) << "the values change in memory at once";
        EXPECT_EQ(counter.saves, 0) << "nothing is saved while a batch is open, an inner one closing or not";
        EXPECT_EQ(readBytes(t.file()), before);
    }
    EXPECT_EQ(counter.saves, 1);
    Values main, backup;
    ASSERT_TRUE(Settings::parse(readBytes(t.file()), main));
    EXPECT_EQ(main, (Values{{"game_count", 1}, {"score_0", 150}, {"score_1", 50}}));
    EXPECT_EQ(readBytes(t.file("settings.json.bak")), before) << "one save: the backup is the file before the batch";

    // A batch that changes nothing saves nothing; flush() inside a batch saves at once, and the close
    // does not save the same values again.
    {
        Settings::Batch batch(s);
        setDealValues(s, 150, 50, 1);
    }
    EXPECT_EQ(counter.saves, 1);
    {
        Settings::Batch batch(s);
        s.setIntegerForKey("game_count", 2);
        EXPECT_TRUE(s.flush());
        EXPECT_EQ(counter.saves, 2);
        EXPECT_TRUE(batch.close());
        EXPECT_TRUE(batch.close()) << "a second close does nothing";
    }
    EXPECT_EQ(counter.saves, 2);
    EXPECT_EQ(Settings(t.path).getIntegerForKey("game_count"), 2);
}

TEST(SettingsBatch, AFailedBatchSaveKeepsTheValuesInMemoryAndTheOldFile) {
    TempFolder t;
    Settings s(t.path);
    setDealValues(s, 100, 100, 0);
    const std::string before = readBytes(t.file());
    s.setWriteHookForTesting([](const std::string& step) { return step != "backup-saved"; });
    Settings::Batch batch(s);
    setDealValues(s, 120, 80, 1);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(batch.close());
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(countLines(err), 1) << err;
    EXPECT_EQ(readBytes(t.file()), before);
    EXPECT_TRUE(tempFilesIn(t.path).empty());
    EXPECT_EQ(s.getIntegerForKey("score_0"), 120) << "kept in memory";

    // The next save, batched or not, stores everything held in memory.
    s.setWriteHookForTesting(nullptr);
    { Settings::Batch again(s); }
    Values main;
    ASSERT_TRUE(Settings::parse(readBytes(t.file()), main));
    EXPECT_EQ(main, (Values{{"game_count", 1}, {"score_0", 120}, {"score_1", 80}}));
}

// A kill while the batch is open leaves the file as it was before the batch; a kill inside its save
// leaves all of the batch's values or none of them.
TEST(SettingsCrash, ABatchLandsWholeOrNotAtAll) {
    TempFolder t;
    {
        Settings seed(t.path);
        setDealValues(seed, 100, 100, 7);
    }
    const std::string before = readBytes(t.file());
    for (const char* step : {"", "temp-written", "backup-saved", "renamed"}) {
        SCOPED_TRACE(*step ? step : "before the close");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Settings s(t.path);
            if (*step)
                s.setWriteHookForTesting([step](const std::string& at) {
                    if (at == step) ::raise(SIGKILL);
                    return true;
                });
            Settings::Batch batch(s);
            setDealValues(s, 130, 70, 8);
            if (!*step) ::raise(SIGKILL);
            batch.close();
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
        Values main;
        ASSERT_TRUE(Settings::parse(readBytes(t.file()), main));
        if (std::string(step) == "renamed") {
            EXPECT_EQ(main, (Values{{"game_count", 8}, {"score_0", 130}, {"score_1", 70}}));
            // Back to the old values for the next row.
            Settings s(t.path);
            Settings::Batch batch(s);
            setDealValues(s, 100, 100, 7);
        } else {
            EXPECT_EQ(readBytes(t.file()), before);
        }
        EXPECT_EQ(Settings(t.path).loadOutcome(), "loaded");
        EXPECT_TRUE(tempFilesIn(t.path).empty()) << "the load clears what the crash left";
    }
}

// The file is written exactly as the JSON library writes the values (two-space indent, keys in order),
// whatever the keys hold.
TEST(SettingsWrite, TheFileIsTheJsonLibrarysTextOfTheValues) {
    const std::vector<Values> cases = {
        {{"a", 0}},
        {{"game_count", 12}, {"have_read_old_score", true}, {"language", 0}, {"score_0", -250}, {"score_1", 99750}},
        {{"max", INT_MAX}, {"min", INT_MIN}, {"off", false}, {"on", true}},
        {{"with \"quote\"", 1}, {"back\\slash", 2}, {"tab\t", 3}, {"\xec\xa0\x90\xec\x88\x98", 4}, {"", 5}},
    };
    for (const Values& values : cases) {
        TempFolder t;
        Settings s(t.path);
        nlohmann::json doc = nlohmann::json::object();
        for (const auto& [key, value] : values) {
            if (const bool* b = std::get_if<bool>(&value)) {
                s.setBoolForKey(key, *b);
                doc[key] = *b;
            } else {
                s.setIntegerForKey(key, std::get<int>(value));
                doc[key] = std::get<int>(value);
            }
        }
        const std::string expected = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        EXPECT_EQ(readBytes(t.file()), expected);
        Values back;
        ASSERT_TRUE(Settings::parse(readBytes(t.file()), back));
        EXPECT_EQ(back, values);
    }
}

// Saves go to the folder at the store's path, also when the folder was removed or replaced since the
// last save.
TEST(SettingsWrite, SavesFollowTheFolderAtThePath) {
    TempFolder t;
    const std::string folder = t.path + "/data";
    Settings s(folder);
    ASSERT_TRUE(s.setIntegerForKey("n", 1));
    fs::remove_all(folder);
    ASSERT_TRUE(s.setIntegerForKey("n", 2));
    EXPECT_EQ(Settings(folder).getIntegerForKey("n"), 2);
    fs::rename(folder, t.path + "/moved");
    fs::create_directory(folder);
    ASSERT_TRUE(s.setIntegerForKey("n", 3));
    EXPECT_EQ(Settings(folder).getIntegerForKey("n"), 3);
    EXPECT_EQ(Settings(t.path + "/moved").getIntegerForKey("n"), 2);
}

// Temp names are predictable (process id and a count), so a file already holding the next names (from
// another store of this process, or from a process of the same id) must be neither overwritten nor
// make the save fail.
TEST(SettingsWrite, ASaveDoesNotTakeOverATempNameInUse) {
    TempFolder t;
    Settings s(t.path);
    std::string seen;
    s.setWriteHookForTesting([&](const std::string& step) {
        if (step == "temp-written") seen = tempFilesIn(t.path).at(0);
        return true;
    });
    ASSERT_TRUE(s.setIntegerForKey("n", 1));
    const std::size_t dot = seen.rfind('.');
    ASSERT_NE(dot, std::string::npos) << seen;
    const unsigned long next = std::stoul(seen.substr(dot + 1)) + 1;
    std::vector<std::string> taken;
    for (unsigned long k = next; k < next + 5; ++k) {
        taken.push_back(seen.substr(0, dot + 1) + std::to_string(k));
        writeBytes(t.file(taken.back()), "someone else's");
    }
    s.setWriteHookForTesting(nullptr);
    ASSERT_TRUE(s.setIntegerForKey("n", 2));
    for (const std::string& name : taken) EXPECT_EQ(readBytes(t.file(name)), "someone else's") << name;
    EXPECT_EQ(Settings(t.path).getIntegerForKey("n"), 2);
}

TEST(SettingsFolder, DefaultsToTheUsersDataFolder) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    const std::string savedXdg = xdg ? xdg : "", savedHome = home ? home : "";
    struct Row {
        const char* xdg;  // null: unset
        const char* home;
        std::string expected;
    } rows[] = {
        {"/data/me", "/home/me", "/data/me/cardtable"},
        {nullptr, "/home/me", "/home/me/.local/share/cardtable"},
        {"", "/home/me", "/home/me/.local/share/cardtable"},
        {"relative/path", "/home/me", "/home/me/.local/share/cardtable"},  // a relative value is invalid
    };
    for (const Row& row : rows) {
        if (row.xdg) ::setenv("XDG_DATA_HOME", row.xdg, 1);
        else ::unsetenv("XDG_DATA_HOME");
        ::setenv("HOME", row.home, 1);
        EXPECT_EQ(Settings::defaultFolder("cardtable"), row.expected);
    }
    if (xdg) ::setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
    if (home) ::setenv("HOME", savedHome.c_str(), 1);
    else ::unsetenv("HOME");
}

}  // namespace
}  // namespace engine
