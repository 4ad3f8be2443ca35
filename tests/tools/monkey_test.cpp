// gostop-sim's monkey run: random touches, time steps, background switches and relaunches on the real
// game, with the table checked after every event. A seeded run keeps every rule and meets every
// situation it is meant to; the same seed sends the same events; and each check fires when the table
// is made to break its rule behind the monkey's back.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "Simulator.h"
#include "cards/Card.h"
#include "headless/Harness.h"
#include "panels/ScorePanel.h"
#include "players/Player.h"
#include "table/GameDesk.h"

namespace {

sim::Summary monkey(long long events, uint64_t seed, const std::string& log = {},
                    std::function<void(GameDesk&, long long, bool)> hook = {}) {
    sim::Options o;
    o.monkeyEvents = events;
    o.seed = seed;
    o.logFile = log;
    o.afterEvent = std::move(hook);
    sim::Summary s;
    std::string error;
    EXPECT_TRUE(sim::runSimulation(o, s, nullptr, error)) << error;
    return s;
}

TEST(Monkey, ASeededRunKeepsEveryRuleInEverySituation) {
    sim::Summary s = monkey(100000, 2024);
    for (const auto& v : s.violationLines) ADD_FAILURE() << v;
    EXPECT_EQ(s.violations, 0);
    EXPECT_FALSE(s.aborted);
    EXPECT_EQ(s.events, 100000);
    EXPECT_GT(s.deals, 100);
    // The events reach every phase of the game: the title face, the deal, flights, both players'
    // turns, the question panels, the result panel and the help (opened by its buttons), and
    // background switches, cancelled touches and relaunches.
    for (const char* situation :
         {"tap on the title face", "tap during the deal", "tap during a flight", "tap in the computer's turn",
          "tap in the human's turn", "tap on a question panel", "tap on the result panel", "tap after the deal",
          "tap in the help", "touch during a flight", "second finger in the human's turn", "help opened",
          "background", "touch cancelled", "launch", "human card played by a tap", "question answered by a tap"})
        EXPECT_GT(s.monkeyCoverage[situation], 0) << situation;
    EXPECT_GT(s.monkeyCoverage["launch"], 10);
}

TEST(Monkey, TheSameSeedSendsTheSameEvents) {
    std::string folder = engine::headless::Harness::makeTempFolder("gostop-monkey-test-");
    auto logOf = [&](uint64_t seed, const char* name) {
        std::string path = folder + "/" + name;
        sim::Summary s = monkey(15000, seed, path);
        EXPECT_EQ(s.violations, 0);
        std::ifstream in(path);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    };
    std::string a = logOf(5, "a.jsonl"), b = logOf(5, "b.jsonl"), c = logOf(6, "c.jsonl");
    engine::headless::Harness::removeFolder(folder);
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

// Each row breaks one rule once, from the hook that runs after an event and before its checks; the
// run must name the broken rule.
struct Breakage {
    const char* name;
    const char* reported;  // the start of the invariant's name in the violation line
    std::function<bool(GameDesk&, bool background)> breakIt;  // true once it has broken the rule
};

std::ostream& operator<<(std::ostream& o, const Breakage& b) { return o << b.name; }

class MonkeyChecks : public ::testing::TestWithParam<Breakage> {};

TEST_P(MonkeyChecks, NameTheBrokenRule) {
    bool done = false;
    sim::Summary s = monkey(12000, 77, {}, [&](GameDesk& desk, long long event, bool background) {
        if (!done && event > 1000) done = GetParam().breakIt(desk, background);
    });
    ASSERT_TRUE(done) << "the situation never came";
    bool named = false;
    for (const auto& v : s.violationLines)
        named = named || v.find(std::string(": ") + GetParam().reported) != std::string::npos;
    EXPECT_TRUE(named) << (s.violationLines.empty() ? std::string("no violation") : s.violationLines.front());
}

bool computersTurn(GameDesk& d) { return d.gameState == 1 && d.turnPlayer == 0 && !d.players[1]->hand.empty(); }
bool humansTurn(GameDesk& d) { return d.gameState == 1 && d.turnPlayer == 1 && d.handPlayable && !d.touchLocked; }

INSTANTIATE_TEST_SUITE_P(
    Sim, MonkeyChecks,
    ::testing::Values(
        Breakage{"LostCard", "cards:",
                 [](GameDesk& d, bool) {
                     if (d.gameState != 1 || d.stock.size() < 5) return false;
                     d.stock.popBack();
                     return true;
                 }},
        Breakage{"MoneyMade", "money:",
                 [](GameDesk& d, bool) {
                     d.players[1]->score += 10;
                     return true;
                 }},
        Breakage{"CardPlayedWithoutATap", "touch:",
                 [](GameDesk& d, bool) {
                     if (!computersTurn(d)) return false;
                     d.playerOutCard(1, d.players[1]->hand.at(0));
                     return true;
                 }},
        Breakage{"DealEndedTwice", "deal:",
                 [](GameDesk& d, bool) {
                     if (d.gameState != 2) return false;
                     d.gameState = 1;
                     d.gameFinish(-1);
                     return true;
                 }},
        Breakage{"HandStopsAnswering", "stall:",
                 [](GameDesk& d, bool) {
                     if (!humansTurn(d)) return false;
                     d.handPlayable = false;
                     return true;
                 }},
        Breakage{"ResultPanelSwallowsTheDeal", "stall:",
                 [](GameDesk& d, bool) {
                     if (!humansTurn(d)) return false;
                     d.scorePanel->touchListener->setSwallowTouches(true);
                     return true;
                 }},
        Breakage{"PlayInTheBackground", "background:",
                 [](GameDesk& d, bool background) {
                     if (!background || d.gameState != 1 || d.stock.empty()) return false;
                     d.openOneCard();
                     return true;
                 }}),
    [](const ::testing::TestParamInfo<Breakage>& info) { return std::string(info.param.name); });

}  // namespace
