// gostop-sim: its command line, its reproducibility and a run of a few hundred deals that keeps every
// rule of the table.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Simulator.h"
#include "odd_paths.h"
#include "headless/Harness.h"
#include "tools/sim_fixture.h"
#include "panels/ScorePanel.h"
#include "table/GameDesk.h"

namespace {

struct BadArgs {
    std::vector<std::string> args;
    const char* says;  // part of the message
};

// The rows have no name field and the suite gives no name generator, so the test names are plain
// indexes and this printout is what identifies a failing row.
std::ostream& operator<<(std::ostream& o, const BadArgs& b) {
    for (const auto& a : b.args) o << a << ' ';
    return o;
}

class SimArguments : public ::testing::TestWithParam<BadArgs> {};

TEST_P(SimArguments, AreRefusedWithUsageAndExitCodeTwo) {
    std::ostringstream out, err;
    int code = sim::runMain(GetParam().args, out, err, false);
    EXPECT_EQ(code, 2);
    EXPECT_NE(err.str().find(GetParam().says), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("usage: gostop-sim"), std::string::npos);
    EXPECT_TRUE(out.str().empty());
}

// The values "5x" and "1.5" begin with a valid number, so they are refused only if the whole text
// has to be consumed. The twenty-digit deal count is above 18446744073709551615, the largest
// unsigned 64-bit value, so it tests overflow and not syntax. Rows that quote the value also
// require the message to repeat it as typed.
INSTANTIATE_TEST_SUITE_P(
    Sim, SimArguments,
    ::testing::Values(BadArgs{{"--deals"}, "--deals needs a value"}, BadArgs{{"--deals", "0"}, "--deals: '0'"},
                      BadArgs{{"--deals", "ten"}, "--deals: 'ten'"}, BadArgs{{"--deals", "5x"}, "--deals: '5x'"},
                      BadArgs{{"--seed", "-3"}, "--seed: '-3'"}, BadArgs{{"--seed", "1.5"}, "--seed: '1.5'"},
                      BadArgs{{"--frame", "1242"}, "--frame: '1242'"}, BadArgs{{"--frame", "0x2208"}, "--frame"},
                      BadArgs{{"--frame", "1242x"}, "--frame"}, BadArgs{{"--data-dir", ""}, "--data-dir"},
                      BadArgs{{"--log"}, "--log needs a value"},
                      BadArgs{{"--fast", "--turbo"}, "unknown argument '--turbo'"},
                      BadArgs{{"7"}, "unknown argument '7'"}, BadArgs{{"--deals", "-1"}, "--deals: '-1'"},
                      BadArgs{{"--frame", "0x0"}, "--frame: '0x0'"}, BadArgs{{"--frame", "-5x100"}, "--frame"},
                      BadArgs{{"--deals", "99999999999999999999"}, "--deals"},
                      BadArgs{{"--monkey", "0"}, "--monkey: '0'"}, BadArgs{{"--monkey"}, "--monkey needs a value"},
                      BadArgs{{"--resources", ""}, "--resources"},
                      BadArgs{{"--deals", "3", "-x"}, "unknown argument '-x'"}));

TEST(SimArguments, AreReadIntoTheOptions) {
    sim::Options o;
    std::string error;
    ASSERT_EQ(sim::parseArgs({"--deals", "25", "--seed", "18446744073709551615", "--frame", "1536x2048", "--fast",
                              "--data-dir", "/tmp/x", "--json", "--log", "out.jsonl"},
                             o, error),
              sim::ParseResult::Ok)
        << error;
    EXPECT_EQ(o.deals, 25);
    // This is 2^64 - 1, the top of the seed's range; reading it through a signed 64-bit type would
    // fail or change it.
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.frameWidth, 1536);
    EXPECT_EQ(o.frameHeight, 2048);
    EXPECT_TRUE(o.fast);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_TRUE(o.json);
    EXPECT_EQ(o.logFile, "out.jsonl");
    EXPECT_EQ(sim::parseArgs({"--help"}, o, error), sim::ParseResult::Help);
}

TEST(SimArguments, EitherLevelOnEitherSeat) {
    sim::Options o;
    std::string error;
    EXPECT_EQ(o.computer, ComputerLevel::Classic);
    EXPECT_EQ(o.human, sim::HumanSeat::Scripted);
    ASSERT_EQ(sim::parseArgs({"--computer", "strong", "--human", "classic"}, o, error), sim::ParseResult::Ok) << error;
    EXPECT_EQ(o.computer, ComputerLevel::Strong);
    EXPECT_EQ(o.human, sim::HumanSeat::Classic);
    ASSERT_EQ(sim::parseArgs({"--computer", "classic", "--human", "strong"}, o, error), sim::ParseResult::Ok) << error;
    EXPECT_EQ(o.computer, ComputerLevel::Classic);
    EXPECT_EQ(o.human, sim::HumanSeat::Strong);
    for (std::vector<std::string> bad : {std::vector<std::string>{"--computer", "scripted"}, {"--computer"},
                                         {"--human", "hard"}, {"--human"}}) {
        error.clear();
        EXPECT_EQ(sim::parseArgs(bad, o, error), sim::ParseResult::Error) << bad[0];
        EXPECT_NE(error.find(bad[0]), std::string::npos) << error;
    }
}

// --- files that cannot be used -------------------------------------------------------------------

// Every file and folder under `root` with its size and content, to show that a refused run wrote nothing.
std::map<std::string, std::string> snapshot(const std::string& root) {
    // The map sorts by path, so two snapshots compare equal whatever order the directory iterator
    // happens to use.
    std::map<std::string, std::string> all;
    for (const auto& e : std::filesystem::recursive_directory_iterator(root)) {
        // Folders get an entry of their own, so even an empty folder left behind by a refused run
        // shows up as a difference.
        std::string what = e.is_directory() ? "folder" : readFile(e.path().string());
        all[e.path().string()] = what;
    }
    return all;
}

struct BadFiles {
    const char* name;
    std::vector<std::string> args;  // "{tmp}" stands for a scratch folder holding "file" (text) and "dir"
    const char* says;               // part of the message, after the file's name
};

std::ostream& operator<<(std::ostream& o, const BadFiles& b) { return o << b.name; }

class SimFiles : public ::testing::TestWithParam<BadFiles> {};

TEST_P(SimFiles, AreNamedAndNothingIsWritten) {
    TempFolder tmp;
    { std::ofstream(tmp.path + "/file") << "keep me\n"; }
    std::filesystem::create_directory(tmp.path + "/dir");
    auto fill = [&](std::string a) {
        // Replaces the five characters of the placeholder until none is left: "{tmp}/file/x"
        // becomes the scratch path followed by "/file/x". The search restarts from the front each
        // time, so the loop would not end if the scratch path itself contained the placeholder.
        for (std::size_t at; (at = a.find("{tmp}")) != std::string::npos;) a.replace(at, 5, tmp.path);
        return a;
    };
    // These arguments are valid alone, so the refusal has to come from what the row adds.
    std::vector<std::string> args = {"--deals", "1", "--fast"};
    for (const std::string& a : GetParam().args) args.push_back(fill(a));
    // Taken after "file" and "dir" exist and before the run, so anything the run creates, changes
    // or deletes counts as a difference.
    auto before = snapshot(tmp.path);
    std::ostringstream out, err;
    EXPECT_EQ(sim::runMain(args, out, err, false), 2);
    EXPECT_NE(err.str().find(fill(GetParam().says)), std::string::npos) << err.str();
    EXPECT_EQ(err.str().rfind("gostop-sim: ", 0), 0u) << err.str();
    EXPECT_TRUE(out.str().empty());
    EXPECT_EQ(snapshot(tmp.path), before);
}

INSTANTIATE_TEST_SUITE_P(
    Sim, SimFiles,
    ::testing::Values(
        BadFiles{"DataDirIsAFile", {"--data-dir", "{tmp}/file"}, "'{tmp}/file': it is not a folder"},
        BadFiles{"DataDirInsideAFile", {"--data-dir", "{tmp}/file/totals"}, "/file' is not a folder"},
        BadFiles{"DataDirCannotBeMade", {"--data-dir", "/proc/gostop-sim-test/totals"}, "cannot"},
        BadFiles{"LogIsAFolder", {"--log", "{tmp}/dir"}, "/dir': it is a folder"},
        BadFiles{"LogInAMissingFolder", {"--log", "{tmp}/missing/log.jsonl"}, "/missing' does not exist"},
        BadFiles{"LogInsideAFile", {"--log", "{tmp}/file/log.jsonl"}, "/file' is not a folder"},
        BadFiles{"LogCannotBeWritten", {"--log", "/proc/gostop-sim-test.jsonl"}, "cannot write the log file"},
        // The log's folder is checked before the data folder is made, and the log is not emptied when
        // the data folder is refused.
        BadFiles{
            "GoodDataDirBadLog", {"--data-dir", "{tmp}/new", "--log", "{tmp}/missing/log.jsonl"}, "does not exist"},
        BadFiles{"GoodLogBadDataDir", {"--log", "{tmp}/file", "--data-dir", "{tmp}/file/x"}, "is not a folder"},
        BadFiles{"GoodDataDirUnwritableLog",
                 {"--data-dir", "{tmp}/new/deeper", "--log", "/proc/gostop-sim-test.jsonl"},
                 "cannot write the log file"},
        BadFiles{"MissingPictures", {"--resources", "{tmp}/dir"}, "pictures are missing: cannot read '"},
        // A log that cannot be written ends the run at its first flush, not after the deals asked for.
        BadFiles{"LogOnAFullDevice", {"--rules-only", "--deals", "1000000000", "--log", "/dev/full"},
                 "could not finish writing the log file '/dev/full': No space left on device"},
        BadFiles{"ScriptedLogOnAFullDevice", {"--deals", "1000000", "--log", "/dev/full"}, "No space left on device"}),
    [](const ::testing::TestParamInfo<BadFiles>& info) { return std::string(info.param.name); });

// Odd paths for every path option: exit code 2, the path and the reason named, nothing written, and
// never an uncaught exception.
struct SimOddPath {
    std::string option;
    oddpaths::OddPath odd;
};

std::ostream& operator<<(std::ostream& o, const SimOddPath& p) { return o << p.option << " " << p.odd.name; }

std::vector<SimOddPath> simOddPaths() {
    std::vector<SimOddPath> all;
    for (const auto& odd : oddpaths::folderPaths()) all.push_back({"--data-dir", odd});
    for (const auto& odd : oddpaths::newFilePaths("no process is reading the pipe")) all.push_back({"--log", odd});
    // Found only when the log is written: the run's summary is not printed.
    all.push_back({"--log", {"AFullDevice", "/dev/full", "could not finish writing the log file '/dev/full': No space left on device"}});
    const std::vector<oddpaths::OddPath> resources = {
        {"NameTooLong", "{tmp}/" + oddpaths::kLongName, oddpaths::kTooLong},
        {"PathTooLong", oddpaths::longPath(), oddpaths::kTooLong},
        {"ALoopOfLinks", "{tmp}/loop", oddpaths::kLoop},
        {"AFile", "{tmp}/file", "Not a directory"},
        {"APipe", "{tmp}/fifo", "Not a directory"},
        {"AMissingFolder", "{tmp}/missing", "/card_s.png'"},
        {"AFolderWithoutPictures", "{tmp}/dir", "/card_s.png'"},
    };
    for (const auto& odd : resources) all.push_back({"--resources", odd});
    return all;
}

class SimOddPaths : public ::testing::TestWithParam<SimOddPath> {};

TEST_P(SimOddPaths, AreNamedWithTheirReasonAndExitCodeTwo) {
    oddpaths::Scratch tmp;
    ASSERT_FALSE(tmp.path.empty());
    const std::string path = tmp.fill(GetParam().odd.path);
    const auto before = tmp.snapshot();
    std::ostringstream out, err;
    int code = -1;
    EXPECT_NO_THROW(code = sim::runMain({"--deals", "1", "--fast", GetParam().option, path}, out, err, false));
    EXPECT_EQ(code, 2);
    EXPECT_EQ(err.str().rfind("gostop-sim: ", 0), 0u) << err.str();
    EXPECT_NE(err.str().find("'" + path), std::string::npos) << "names the path: " << err.str();
    EXPECT_NE(err.str().find(tmp.fill(GetParam().odd.says)), std::string::npos) << err.str();
    const std::string message = err.str();
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
    EXPECT_TRUE(out.str().empty());
    EXPECT_EQ(tmp.snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Sim, SimOddPaths, ::testing::ValuesIn(simOddPaths()), [](const auto& info) {
    std::string option = info.param.option.substr(2);
    option.erase(std::remove(option.begin(), option.end(), '-'), option.end());
    return option + "_" + info.param.odd.name;
});

// Without permission to write (not testable as root, who may write anywhere).
TEST(SimFilesUnwritable, AReadOnlyFolderIsRefused) {
    if (geteuid() == 0) GTEST_SKIP() << "root may write into a read-only folder";
    TempFolder tmp;
    std::filesystem::create_directory(tmp.path + "/ro");
    // Read and execute let the folder be listed and entered, while the missing write permission
    // stops new entries in it.
    std::filesystem::permissions(tmp.path + "/ro",
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    std::ostringstream out, err;
    EXPECT_EQ(sim::runMain({"--deals", "1", "--data-dir", tmp.path + "/ro/x"}, out, err, false), 2);
    EXPECT_NE(err.str().find("is not writable"), std::string::npos) << err.str();
    EXPECT_EQ(sim::runMain({"--deals", "1", "--log", tmp.path + "/ro/log.jsonl"}, out, err, false), 2);
    EXPECT_FALSE(std::filesystem::exists(tmp.path + "/ro/x"));
    EXPECT_FALSE(std::filesystem::exists(tmp.path + "/ro/log.jsonl"));
    // Write permission comes back before TempFolder's destructor runs, so entries left by a failed
    // expectation can still be deleted. The checks above are EXPECT and not ASSERT, so a failure
    // there still reaches this line.
    std::filesystem::permissions(tmp.path + "/ro", std::filesystem::perms::owner_all);
}

// --- reproducibility --------------------------------------------------------------------------

std::string logOf(std::vector<std::string> args) {
    // Each call gets its own folder, and the returned text is read before the destructor removes
    // it, so callers compare strings and not files.
    TempFolder folder;
    std::string log = folder.path + "/log.jsonl";
    args.insert(args.end(), {"--log", log});
    std::ostringstream out, err;
    EXPECT_EQ(sim::runMain(args, out, err, false), 0) << err.str();
    return readFile(log);
}

TEST(SimRuns, TheSameSeedPlaysTheSameDeals) {
    std::string a = logOf({"--deals", "12", "--seed", "7", "--fast"});
    std::string b = logOf({"--deals", "12", "--seed", "7", "--fast"});
    std::string c = logOf({"--deals", "12", "--seed", "8", "--fast"});
    // Two empty logs would compare equal, so this comes first. The comparison is byte for byte,
    // which means nothing that varies between runs, such as the wall-clock time or the log's path,
    // may enter the log. The third log shows that the seed matters at all.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// Jumping from event to event makes the same decisions as running frame by frame.
TEST(SimRuns, FastModePlaysAsFrameByFrame) {
    // The two runs differ only in --fast, so a log value that depended on the size of the time
    // step would break the equality.
    EXPECT_EQ(logOf({"--deals", "8", "--seed", "3", "--fast"}), logOf({"--deals", "8", "--seed", "3"}));
}

// The strong computer on either seat decides the same with threads or slices, frame by frame or fast,
// on the full table or on the rules core alone; it keeps every rule and never loses the table's step (a
// violation, which would fail the run); it plays other deals than the classic computer.
TEST(SimRuns, TheStrongLevelsPlayTheSameInEveryMode) {
    const std::vector<std::string> both = {"--deals", "6", "--seed", "5", "--computer", "strong", "--human", "strong"};
    auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = both;
        args.insert(args.end(), more.begin(), more.end());
        return logOf(args);
    };
    std::string threads = with({"--fast", "--thinking", "threads"});
    ASSERT_FALSE(threads.empty());
    EXPECT_EQ(threads, with({"--fast", "--thinking", "slices"}));
    EXPECT_EQ(threads, with({"--thinking", "slices"}));
    EXPECT_EQ(threads, with({"--rules-only"}));
    for (const char* human : {"classic", "scripted"})
        EXPECT_EQ(logOf({"--deals", "6", "--seed", "5", "--fast", "--computer", "strong", "--human", human}),
                  logOf({"--deals", "6", "--seed", "5", "--rules-only", "--computer", "strong", "--human", human}))
            << human;
    EXPECT_NE(threads, logOf({"--deals", "6", "--seed", "5", "--fast"}));
    EXPECT_NE(logOf({"--deals", "6", "--seed", "5", "--fast", "--human", "classic"}),
              logOf({"--deals", "6", "--seed", "5", "--fast"}))
        << "the classic level answers Go/Stop otherwise than the scripted player";
}

// The log's lines carry what the rules can be checked with from outside.
TEST(SimRuns, TheLogDescribesEveryTurnAndDeal) {
    std::string text = logOf({"--deals", "20", "--seed", "11", "--fast"});
    std::istringstream lines(text);
    std::string line;
    int deals = 0, turns = 0;
    std::set<int> dealNumbers;
    while (std::getline(lines, line)) {
        // A line that is not valid JSON throws here and fails the test.
        auto j = nlohmann::json::parse(line);
        std::string type = j.at("type");
        if (type == "turn") {
            ++turns;
            for (const char* key : {"deal", "turn", "player", "hand", "desk", "out", "flips", "captured", "junk_in",
                                    "events", "points"})
                EXPECT_TRUE(j.contains(key)) << key << " in " << line;
            EXPECT_LE(j["hand"].size(), 12u);
            EXPECT_FALSE(j["flips"].empty()) << line;  // every turn flips a card
            // A desk entry is a pair: a number from 0 to 14, then that stack's contents. Empty
            // stacks must be left out of the log.
            for (const auto& stack : j["desk"]) {
                EXPECT_GE(stack[0].get<int>(), 0);
                EXPECT_LE(stack[0].get<int>(), 14);
                EXPECT_FALSE(stack[1].empty());
            }
        } else if (type == "deal") {
            ++deals;
            dealNumbers.insert(j["deal"].get<int>());
            auto totals = j["totals"];
            // Money only moves between the two players, so their totals add up to the same sum
            // after each deal.
            EXPECT_EQ(totals[0].get<long long>() + totals[1].get<long long>(), 200000) << line;
            int result = j["result"];
            EXPECT_TRUE(result == -1 || result == 0 || result == 1 || result == 3 || result == -3);
            EXPECT_EQ(j["piles"].size(), 2u);
            for (const char* key : {"as_skin", "go", "bomb", "shake", "pressed", "first_turn", "points", "base",
                                    "doubles", "go_bak", "pi_bak", "guang_bak", "meoung_dda", "amount", "winner"})
                EXPECT_TRUE(j.contains(key)) << key;
            long long amount = j["amount"];
            // The payment is ten per base point, doubled once for each double: base 7 with 2
            // doubles gives 4 * 7 * 10 = 280, and base 0 gives 0 whatever the doubles. The shift
            // is done on a long long so that it does not overflow an int.
            EXPECT_EQ(amount, (1ll << j["doubles"].get<int>()) * j["base"].get<long long>() * 10);
        } else {
            // A redeal is the only other line type allowed, and it does not count towards the
            // twenty deals.
            EXPECT_EQ(type, "redeal");
        }
    }
    EXPECT_EQ(deals, 20);
    // The line count alone would accept a deal number logged twice; the set would then hold fewer
    // than 20.
    EXPECT_EQ(dealNumbers.size(), 20u);
    EXPECT_GT(turns, 20 * 10);
}

// --- a long run -------------------------------------------------------------------------------

TEST(SimRuns, AFewHundredDealsKeepEveryRule) {
    sim::Options o;
    o.deals = 400;
    o.seed = 2024;
    o.fast = true;
    sim::Summary s;
    std::string error;
    ASSERT_TRUE(sim::runSimulation(o, s, nullptr, error)) << error;
    for (const auto& v : s.violationLines) ADD_FAILURE() << v;
    EXPECT_EQ(s.violations, 0);
    EXPECT_FALSE(s.aborted);
    EXPECT_EQ(s.deals, 400);
    // Each of the 400 deals must be credited to one of the two players, whatever way it ended.
    EXPECT_EQ(s.wins[0] + s.wins[1], 400);
    int ended = 0;
    // Sums the deals over all kinds of ending. It runs before the lookups by name below, which
    // would add a zero entry for a kind that never occurred.
    for (const auto& [how, n] : s.ends) ended += n;
    EXPECT_EQ(ended, 400);
    EXPECT_GT(s.ends["stop"], 0);
    EXPECT_GT(s.ends["points"], 0);
    // This is game time, not running time: on average a deal must last more than ten seconds on
    // the game's clock.
    EXPECT_GT(s.virtualSeconds, 400 * 10.0);
    // Every answer went through a tap on the panel that asks: start once, then cards, choices,
    // September, Go and Stop, and the result panel's play-again button between deals.
    EXPECT_EQ(s.taps["start"], 1);
    // The button is tapped between deals and not after the last one, so 400 deals need 399 taps.
    EXPECT_EQ(s.taps["play again"], 399);
    for (const char* control : {"hand card", "choice card", "yes", "go", "stop"})
        EXPECT_GT(s.taps[control], 0) << control;
    EXPECT_EQ(s.tapsMissed, 0);

    std::ostringstream json;
    sim::printSummaryJson(o, s, json);
    auto j = nlohmann::json::parse(json.str());
    EXPECT_EQ(j["deals"], 400);
    EXPECT_EQ(j["violations"], 0);
    // Only its presence is checked, because the value depends on the speed of the machine.
    EXPECT_TRUE(j.contains("deals_per_second"));
}

// The scripted human only taps: when a tap on a control reaches nothing, the run says so and stops
// (here an unseen result panel keeps every touch from the table).
TEST(SimRuns, ATapThatReachesNothingStopsTheRun) {
    sim::Options o;
    o.deals = 5;
    o.fast = true;
    // In a scripted run the hook's second argument is the number of the tap. The panel pointer is
    // tested because it may be null.
    o.afterEvent = [](GameDesk& desk, long long tap, bool) {
        if (tap == 30 && desk.scorePanel) desk.scorePanel->touchListener->setSwallowTouches(true);
    };
    sim::Summary s;
    std::string error;
    // The return value is true even for a run that stops early; the stop is reported through the
    // summary's aborted flag.
    ASSERT_TRUE(sim::runSimulation(o, s, nullptr, error)) << error;
    EXPECT_TRUE(s.aborted);
    // Exactly one miss, because the run ends at the first tap that does nothing instead of trying
    // again.
    EXPECT_EQ(s.tapsMissed, 1);
    // ASSERT, since the lines below read element 0.
    ASSERT_EQ(s.violationLines.size(), 1u);
    EXPECT_NE(s.violationLines[0].find("touch: the tap on the "), std::string::npos) << s.violationLines[0];
    EXPECT_NE(s.violationLines[0].find(" did nothing"), std::string::npos) << s.violationLines[0];
}

// From totals near the int limits the table caps the payments (money stays conserved) and the
// simulator's check accepts exactly the capped amounts: no violation.
TEST(SimRuns, TotalsNearTheIntLimitsGiveNoViolation) {
    const std::vector<std::pair<long long, long long>> starts = {
        {2147483600, 2147483600}, {-2147483600, -2147483600}, {2147483647, -2147483648}, {-2147483648, 2147483647},
        {0, 2147483647}, {2147483000, 5}};
    for (const auto& [computer, human] : starts) {
        SCOPED_TRACE(std::to_string(computer) + " / " + std::to_string(human));
        TempFolder folder;
        { std::ofstream(folder.path + "/settings.json") << nlohmann::json{{"score_0", computer}, {"score_1", human}, {"game_count", 5}}.dump(); }
        std::ostringstream out, err;
        EXPECT_EQ(sim::runMain({"--deals", "150", "--fast", "--seed", "41", "--data-dir", folder.path, "--json"}, out,
                               err, false),
                  0)
            << err.str();
        const auto summary = nlohmann::json::parse(out.str());
        EXPECT_EQ(summary["violations"], 0) << err.str();
        const auto j = nlohmann::json::parse(readFile(folder.path + "/settings.json"));
        EXPECT_EQ(j["score_0"].get<long long>() + j["score_1"].get<long long>(), computer + human);
        EXPECT_EQ(j["game_count"], 155);
    }
}

TEST(SimRuns, AGivenDataFolderKeepsTheTotals) {
    TempFolder folder;
    std::ostringstream out, err;
    ASSERT_EQ(sim::runMain({"--deals", "3", "--fast", "--data-dir", folder.path, "--json"}, out, err, false), 0)
        << err.str();
    // Read after runMain has returned, so the totals must be on disk by then.
    std::string settings = readFile(folder.path + "/settings.json");
    auto j = nlohmann::json::parse(settings);
    EXPECT_EQ(j["game_count"], 3);
    EXPECT_EQ(j["score_0"].get<long long>() + j["score_1"].get<long long>(), 200000);
    // The whole output is parsed as one document, so with --json nothing else may be printed to
    // that stream.
    auto summary = nlohmann::json::parse(out.str());
    EXPECT_EQ(summary["deals"], 3);
}

}  // namespace
