// The simulator's rule checks fire on a broken table and stay quiet on a sound one.
#include <gtest/gtest.h>

#include <functional>

#include "Invariants.h"
#include "TableSnapshot.h"
#include "game/TableFixture.h"

namespace {

// A damaged-table case deals a stacked deck, waits until the human may move, lets its lambda spoil
// one thing on the live desk and runs the turn check, then looks for a line that starts with the
// name of the broken rule. The undamaged case sends a dealt table through the same helper and
// wants no line at all, which shows that the check does not report by default. The deal-end test
// skips the lambdas: it finishes the deal itself and passes result codes straight to the other
// check.
struct Breakage {
    const char* name;
    std::function<void(GameDesk*)> breakIt;
    const char* invariant;  // the start of the line it must produce
};

// Googletest prints a failing parameter through this operator, so the row's name appears in place
// of raw bytes.
std::ostream& operator<<(std::ostream& o, const Breakage& b) { return o << b.name; }

class TurnChecks : public ::testing::TestWithParam<Breakage> {};

std::vector<std::string> checkAfterDeal(TableFixture& t, const sim::DealProgress& progress) {
    std::vector<std::string> found;
    sim::checkTurn(*t.desk, progress, found);
    return found;
}

TEST(TurnChecks, ASoundTableBeforeTheFirstTurnPasses) {
    TableFixture t;
    t.deal();
    ASSERT_TRUE(t.waitForHumanTurn());
    sim::DealProgress progress;
    progress.initialMoney = 200000;
    EXPECT_EQ(checkAfterDeal(t, progress), std::vector<std::string>{});
}

TEST_P(TurnChecks, FindTheBrokenRule) {
    TableFixture t;
    t.deal(stackedDeck({}, {}, {}));
    ASSERT_TRUE(t.waitForHumanTurn());
    sim::DealProgress progress;
    // The two scores must still add up to this sum; MoneyFromNowhere adds 10 to one of them and
    // takes it from nobody.
    progress.initialMoney = 200000;
    GetParam().breakIt(t.desk);
    auto found = checkAfterDeal(t, progress);
    ASSERT_FALSE(found.empty());
    bool named = false;
    // rfind with start 0 can match only at the beginning, so this is a prefix test. Any line may
    // match, since one breakage can upset several rules.
    for (const auto& f : found) named = named || f.rfind(GetParam().invariant, 0) == 0;
    EXPECT_TRUE(named) << found.front();
}

INSTANTIATE_TEST_SUITE_P(
    Sim, TurnChecks,
    ::testing::Values(
        Breakage{"ACardInTwoPlaces",
                 [](GameDesk* d) { d->players.at(1)->skinPile.pushBack(d->stock.at(0)); }, "cards"},
        Breakage{"ALostCard", [](GameDesk* d) { d->stock.erase(0); }, "cards"},
        Breakage{"AStripAmongTheLights",
                 [](GameDesk* d) {
                     for (Card* c : d->stock)
                         if (c->isStrip()) {
                             d->players.at(1)->lightPile.pushBack(c);
                             d->stock.eraseObject(c);
                             return;
                         }
                 },
                 "piles"},
        Breakage{"ADeskCountOff", [](GameDesk* d) { ++d->monthDeskCount[std::size_t(d->deskCards.at(0)->getMonth())]; },
                 "desk"},
        Breakage{"AMonthInTwoSlots",
                 [](GameDesk* d) {
                     int m = d->deskCards.at(0)->getMonth();
                     for (int& s : d->slotMonth)
                         if (s == 0) {
                             s = m;
                             return;
                         }
                 },
                 "desk"},
        Breakage{"AStockCardDrawnUnseen",
                 [](GameDesk* d) {
                     Card* c = d->stock.back();
                     d->players.at(0)->skinPile.pushBack(c);
                     d->stock.popBack();
                 },
                 "stock"},
        Breakage{"MoneyFromNowhere", [](GameDesk* d) { d->players.at(1)->score += 10; }, "money"},
        Breakage{"AQuestionLeftOpen", [](GameDesk* d) { d->pendingQuestion = GameDesk::Question::GoStop; }, "state"},
        // A table that is sound in itself but shows something else than the rules decided.
        Breakage{"HandOutOfTheRulesOrder", [](GameDesk* d) { d->players.at(1)->hand.swapItems(0, 9); }, "mirror"},
        Breakage{"ACounterTheRulesDidNotCount", [](GameDesk* d) { d->players.at(0)->shakeCount = 1; }, "mirror"},
        Breakage{"TheDeskInAnotherOrder", [](GameDesk* d) { d->deskCards.swapItems(0, 1); }, "mirror"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DealEndChecks, AnUnknownResultAndAPaymentThatDoesNotAddUpAreFound) {
    TableFixture t;
    t.deal(stackedDeck({}, {}, {}));
    ASSERT_TRUE(t.waitForHumanTurn());
    sim::DealProgress progress;
    progress.initialMoney = 200000;
    t.desk->gameFinish(-1);
    std::vector<std::string> found;
    sim::checkDealEnd(*t.desk, 7, progress, found);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.front().rfind("result", 0), 0u) << found.front();

    // Without this the result line from the first check would satisfy the last expectation.
    found.clear();
    t.desk->paidAmount = 30;  // base 0
    sim::checkDealEnd(*t.desk, 1, progress, found);
    EXPECT_FALSE(found.empty());
}

}  // namespace

// When the table follows a core state, every field it shows must be the core's.
TEST(MirrorChecks, ATableThatLeavesItsCoreIsNamedFieldByField) {
    TableFixture t;
    t.deal(stackedDeck({}, {}, {}));
    ASSERT_TRUE(t.waitForHumanTurn());
    rules::State table = sim::snapshot(*t.desk);
    rules::State core = table;
    std::vector<std::string> found;
    sim::checkMirror(table, core, found);
    EXPECT_EQ(found, std::vector<std::string>{});

    core.players[1].hand.eraseAt(0);
    core.monthDeskCount[3] += 1;
    core.players[0].goCount = 2;
    sim::checkMirror(table, core, found);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].rfind("mirror: monthDeskCount[3]", 0), 0u) << found[0];
    EXPECT_EQ(found[1].rfind("mirror: goCount of player 0 0 on the table, 2 in the core", 0), 0u) << found[1];
    EXPECT_EQ(found[2].rfind("mirror: hand of player 1", 0), 0u) << found[2];
}
