// gostop-sim: its command line, its reproducibility and a run of a few hundred deals that keeps every
// rule of the table.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Simulator.h"
#include "headless/Harness.h"

namespace {

struct TempFolder {
    std::string path = engine::headless::Harness::makeTempFolder("gostop-sim-test-");
    ~TempFolder() { engine::headless::Harness::removeFolder(path); }
};

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct BadArgs {
    std::vector<std::string> args;
    const char* says;  // part of the message
};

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

INSTANTIATE_TEST_SUITE_P(
    Sim, SimArguments,
    ::testing::Values(BadArgs{{"--deals"}, "--deals needs a value"}, BadArgs{{"--deals", "0"}, "--deals: '0'"},
                      BadArgs{{"--deals", "ten"}, "--deals: 'ten'"}, BadArgs{{"--deals", "5x"}, "--deals: '5x'"},
                      BadArgs{{"--seed", "-3"}, "--seed: '-3'"}, BadArgs{{"--seed", "1.5"}, "--seed: '1.5'"},
                      BadArgs{{"--frame", "1242"}, "--frame: '1242'"}, BadArgs{{"--frame", "0x2208"}, "--frame"},
                      BadArgs{{"--frame", "1242x"}, "--frame"}, BadArgs{{"--data-dir", ""}, "--data-dir"},
                      BadArgs{{"--log"}, "--log needs a value"}, BadArgs{{"--fast", "--turbo"}, "unknown argument '--turbo'"},
                      BadArgs{{"7"}, "unknown argument '7'"}));

TEST(SimArguments, AreReadIntoTheOptions) {
    sim::Options o;
    std::string error;
    ASSERT_EQ(sim::parseArgs({"--deals", "25", "--seed", "18446744073709551615", "--frame", "1536x2048", "--fast",
                              "--data-dir", "/tmp/x", "--json", "--log", "out.jsonl"},
                             o, error),
              sim::ParseResult::Ok)
        << error;
    EXPECT_EQ(o.deals, 25);
    EXPECT_EQ(o.seed, 18446744073709551615ull);
    EXPECT_EQ(o.frameWidth, 1536);
    EXPECT_EQ(o.frameHeight, 2048);
    EXPECT_TRUE(o.fast);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_TRUE(o.json);
    EXPECT_EQ(o.logFile, "out.jsonl");
    EXPECT_EQ(sim::parseArgs({"--help"}, o, error), sim::ParseResult::Help);
}

TEST(SimArguments, AnUnwritableLogIsNamed) {
    std::ostringstream out, err;
    EXPECT_EQ(sim::runMain({"--deals", "1", "--fast", "--log", "/nonexistent-dir/x.jsonl"}, out, err, false), 2);
    EXPECT_NE(err.str().find("'/nonexistent-dir/x.jsonl'"), std::string::npos) << err.str();
}

// --- reproducibility --------------------------------------------------------------------------

std::string logOf(std::vector<std::string> args) {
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
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// Jumping from event to event makes the same decisions as running frame by frame.
TEST(SimRuns, FastModePlaysAsFrameByFrame) {
    EXPECT_EQ(logOf({"--deals", "2", "--seed", "3", "--fast"}), logOf({"--deals", "2", "--seed", "3"}));
}

// The log's lines carry what the rules can be checked with from outside.
TEST(SimRuns, TheLogDescribesEveryTurnAndDeal) {
    std::string text = logOf({"--deals", "20", "--seed", "11", "--fast"});
    std::istringstream lines(text);
    std::string line;
    int deals = 0, turns = 0;
    std::set<int> dealNumbers;
    while (std::getline(lines, line)) {
        auto j = nlohmann::json::parse(line);
        std::string type = j.at("type");
        if (type == "turn") {
            ++turns;
            for (const char* key : {"deal", "turn", "player", "hand", "desk", "out", "flips", "captured", "junk_in",
                                    "events", "points"})
                EXPECT_TRUE(j.contains(key)) << key << " in " << line;
            EXPECT_LE(j["hand"].size(), 12u);
            EXPECT_FALSE(j["flips"].empty()) << line;  // every turn flips a card
            for (const auto& stack : j["desk"]) {
                EXPECT_GE(stack[0].get<int>(), 0);
                EXPECT_LE(stack[0].get<int>(), 14);
                EXPECT_FALSE(stack[1].empty());
            }
        } else if (type == "deal") {
            ++deals;
            dealNumbers.insert(j["deal"].get<int>());
            auto totals = j["totals"];
            EXPECT_EQ(totals[0].get<long long>() + totals[1].get<long long>(), 200000) << line;
            int result = j["result"];
            EXPECT_TRUE(result == -1 || result == 0 || result == 1 || result == 3 || result == -3);
            EXPECT_EQ(j["piles"].size(), 2u);
            for (const char* key : {"as_skin", "go", "bomb", "shake", "pressed", "first_turn", "points", "base",
                                    "doubles", "go_bak", "pi_bak", "guang_bak", "meoung_dda", "amount", "winner"})
                EXPECT_TRUE(j.contains(key)) << key;
            long long amount = j["amount"];
            EXPECT_EQ(amount, (1ll << j["doubles"].get<int>()) * j["base"].get<long long>() * 10);
        } else {
            EXPECT_EQ(type, "redeal");
        }
    }
    EXPECT_EQ(deals, 20);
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
    EXPECT_EQ(s.wins[0] + s.wins[1], 400);
    int ended = 0;
    for (const auto& [how, n] : s.ends) ended += n;
    EXPECT_EQ(ended, 400);
    EXPECT_GT(s.ends["stop"], 0);
    EXPECT_GT(s.ends["points"], 0);
    EXPECT_GT(s.virtualSeconds, 400 * 10.0);

    std::ostringstream json;
    sim::printSummaryJson(o, s, json);
    auto j = nlohmann::json::parse(json.str());
    EXPECT_EQ(j["deals"], 400);
    EXPECT_EQ(j["violations"], 0);
    EXPECT_TRUE(j.contains("deals_per_second"));
}

TEST(SimRuns, AGivenDataFolderKeepsTheTotals) {
    TempFolder folder;
    std::ostringstream out, err;
    ASSERT_EQ(sim::runMain({"--deals", "3", "--fast", "--data-dir", folder.path, "--json"}, out, err, false), 0)
        << err.str();
    std::string settings = readFile(folder.path + "/settings.json");
    auto j = nlohmann::json::parse(settings);
    EXPECT_EQ(j["game_count"], 3);
    EXPECT_EQ(j["score_0"].get<long long>() + j["score_1"].get<long long>(), 200000);
    auto summary = nlohmann::json::parse(out.str());
    EXPECT_EQ(summary["deals"], 3);
}

}  // namespace
