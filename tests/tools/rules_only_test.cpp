// gostop-sim --rules-only: the rules core alone plays the very deals the table plays — every turn and
// deal record the same bytes over thousands of seeded deals — and keeps the simulator's promises
// (arguments, exit codes, the totals stored at the end, also after a violation or an interruption).
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Session.h"
#include "Simulator.h"
#include "headless/Harness.h"
#include "tools/sim_fixture.h"
#include "rules/GameState.h"

namespace {

void writeFile(const std::string& path, const std::string& text) { std::ofstream(path) << text; }

struct SimRun {
    int code = -1;
    std::string out, err, log, settings;
};

// One run with a log and a data folder; `settingsBefore` is put there first when given.
// The data folder is in memory where the system has one: the table's run saves after every deal.
SimRun run(std::vector<std::string> args, const std::string& settingsBefore = "") {
    TempFolder folder;
    sim::TempDataFolder memory;
    std::string data = memory.path() + "/data";
    if (!settingsBefore.empty()) {
        std::filesystem::create_directories(data);
        writeFile(data + "/settings.json", settingsBefore);
    }
    args.insert(args.end(), {"--log", folder.path + "/log.jsonl", "--data-dir", data});
    std::ostringstream out, err;
    SimRun r;
    r.code = sim::runMain(args, out, err, false);
    r.out = out.str();
    r.err = err.str();
    r.log = readFile(folder.path + "/log.jsonl");
    r.settings = readFile(data + "/settings.json");
    return r;
}

// The summary without the lines that depend on the clock (virtual time is 0 on the core alone).
std::string steady(const std::string& summary) {
    std::istringstream in(summary);
    std::string line, kept;
    while (std::getline(in, line)) {
        if (line.rfind("virtual seconds:", 0) == 0 || line.rfind("wall seconds:", 0) == 0 ||
            line.rfind("deals per second:", 0) == 0)
            continue;
        kept += line + "\n";
    }
    return kept;
}

// The first line where two logs differ, for a message that shows it.
std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream la(a), lb(b);
    std::string x, y;
    for (int n = 1;; ++n) {
        bool ga = bool(std::getline(la, x)), gb = bool(std::getline(lb, y));
        if (!ga && !gb) return "";
        if (!ga || !gb || x != y) return "line " + std::to_string(n) + ":\n table: " + x + "\n core:  " + y;
    }
}

struct BothWays {
    const char* seed;
    const char* deals;
    const char* frame;
};

TEST(RulesOnly, PlaysTheTablesDealsRecordForRecord) {
    for (BothWays c : {BothWays{"3000", "2500", "1242x2208"}, BothWays{"11", "500", "621x1104"}}) {
        SCOPED_TRACE(c.seed);
        SimRun table = run({"--deals", c.deals, "--seed", c.seed, "--frame", c.frame, "--fast"});
        SimRun core = run({"--deals", c.deals, "--seed", c.seed, "--frame", c.frame, "--fast", "--rules-only"});
        ASSERT_EQ(table.code, 0) << table.err;
        ASSERT_EQ(core.code, 0) << core.err;
        ASSERT_FALSE(table.log.empty());
        EXPECT_TRUE(table.log == core.log) << firstDifference(table.log, core.log);
        EXPECT_EQ(steady(table.out), steady(core.out));
        EXPECT_NE(core.out.find("virtual seconds:   0.0\n"), std::string::npos) << core.out;
        EXPECT_EQ(table.settings, core.settings);
    }
}

TEST(RulesOnly, StartsFromTheStoredTotalsAsTheTableDoes) {
    const std::string before = R"({"game_count": 41, "score_0": 5000, "score_1": -700, "is_sound_on": false})";
    SimRun table = run({"--deals", "30", "--seed", "5", "--fast"}, before);
    SimRun core = run({"--deals", "30", "--seed", "5", "--rules-only"}, before);
    ASSERT_EQ(core.code, 0) << core.err;
    EXPECT_EQ(table.log, core.log);
    EXPECT_EQ(table.settings, core.settings);
    auto j = nlohmann::json::parse(core.settings);
    EXPECT_EQ(j["game_count"], 71);
    EXPECT_EQ(j["score_0"].get<long long>() + j["score_1"].get<long long>(), 4300);
}

TEST(RulesOnly, TheTableOnlyOptionsChangeNothingAndTheMonkeyIsRefused) {
    SimRun plain = run({"--deals", "5", "--seed", "9", "--rules-only"});
    SimRun other = run({"--deals", "5", "--seed", "9", "--rules-only", "--frame", "621x1104", "--fast", "--resources",
                     "/nowhere/at/all"});
    EXPECT_EQ(other.code, 0) << other.err;
    EXPECT_EQ(plain.log, other.log);

    std::ostringstream out, err;
    EXPECT_EQ(sim::runMain({"--rules-only", "--monkey", "100"}, out, err, false), 2);
    EXPECT_NE(err.str().find("--monkey and --rules-only"), std::string::npos) << err.str();
    EXPECT_NE(err.str().find("usage: gostop-sim"), std::string::npos);
}

TEST(RulesOnly, CountsTheScriptedHumansDecisionsAsTheTablesTaps) {
    sim::Options o;
    o.deals = 200;
    o.seed = 2024;
    o.rulesOnly = true;
    sim::Summary core;
    std::string error;
    ASSERT_TRUE(sim::runSimulation(o, core, nullptr, error)) << error;
    o.rulesOnly = false;
    o.fast = true;
    sim::Summary table;
    ASSERT_TRUE(sim::runSimulation(o, table, nullptr, error)) << error;
    EXPECT_EQ(core.taps, table.taps);
    EXPECT_EQ(core.violations, 0);
    EXPECT_EQ(core.virtualSeconds, 0.0);
}

// The totals live in memory during the run; they reach the folder at its end whatever the end is.
TEST(RulesOnly, StoresTheTotalsAfterAViolationAndAfterAnInterruption) {
    TempFolder folder;
    sim::Options o;
    o.deals = 50;
    o.rulesOnly = true;
    o.dataDir = folder.path;
    o.afterDeal = [](rules::State& s, int deal) {
        if (deal == 2) s.players[1].score += 10;  // money from nowhere
        if (deal == 4) std::raise(SIGINT);
    };
    sim::Summary s;
    std::string error;
    ASSERT_TRUE(sim::runSimulation(o, s, nullptr, error)) << error;
    EXPECT_EQ(s.deals, 4);
    EXPECT_TRUE(s.interrupted);
    EXPECT_GT(s.violations, 0);
    ASSERT_FALSE(s.violationLines.empty());
    EXPECT_NE(s.violationLines[0].find("money"), std::string::npos) << s.violationLines[0];
    auto j = nlohmann::json::parse(readFile(folder.path + "/settings.json"));
    EXPECT_EQ(j["game_count"], 4);
    EXPECT_EQ(j["score_0"].get<long long>() + j["score_1"].get<long long>(), 200010);
    std::ostringstream out;
    sim::printSummary(o, s, out);
    EXPECT_NE(out.str().find("interrupted"), std::string::npos);
}

}  // namespace
