// Cross-checks of the table's rules in real stacked deals: two ppuks in a row, the drawing order of a
// bonus card taken off the played card's stack, a replacement flip during the deal that turns up a
// bonus card, and the computer playing two bonus cards one after the other.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/TableState.h"
#include "widgets/Number.h"

using namespace table_state;
using engine::Vec2;

namespace {

double clockOf(TableFixture& t) { return t.h.director()->getScheduler()->getTime(); }

Card* anyCard(GameDesk* d, int code) { return findCard(d->allCards, code); }

void expectNear(Vec2 actual, Vec2 expected, float tolerance = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// Records the drawing order a captured card gets when it is credited to a pile, and the plays.
struct FlightLog : Recorder {
    TableFixture* t = nullptr;
    std::vector<std::pair<int, int>> capturedZ;  // (code, z-order at the capture)
    std::vector<std::pair<int, int>> played;     // (player, code)
    std::vector<double> playedAt;
    std::vector<int> turns;
    void onCardCaptured(int player, Card* card) override {
        Recorder::onCardCaptured(player, card);
        capturedZ.emplace_back(card->id, card->getLocalZOrder());
    }
    void onCardPlayed(int player, Card* card) override {
        played.emplace_back(player, card->id);
        playedAt.push_back(clockOf(*t));
    }
    void onTurnBegin(int player) override { turns.push_back(player); }
};

struct Table {
    TableFixture t;
    FlightLog log;
    GameDesk* d;
    explicit Table(int leader = 1) {
        d = t.desk;
        log.desk = d;
        log.t = &t;
        d->setObserver(&log);
        d->nextFirstPlayer = leader;
    }
    ~Table() { d->setObserver(nullptr); }
};

}  // namespace

// A ppuk on the first turn is worth 3 points, a second one on the next turn 5 more: 8 points, above
// the first threshold, so the human is offered Go or Stop; the ppuk counter shows 2.
TEST(AuditPpuk, FirstAndSecondTurnPpukAddThreeAndFiveAndOfferGo) {
    Table g(1);
    const std::vector<int> human = {0x12, 0x22, 0x31, 0x32, 0x91, 0x92, 0xB1, 0xB2, 0xC1, 0xC2};
    // The computer's first card takes April; its flip (March) lies alone.
    const std::vector<int> computer = {0x42, 0x52, 0x62, 0x72, 0x82, 0xA2, 0x33, 0x93, 0xB3, 0xC3};
    const std::vector<int> desk = {0x11, 0x21, 0x41, 0x51, 0x61, 0x71, 0x81, 0xA1};
    g.t.deal(stackedDeck(human, computer, desk, {0x13, 0x34, 0x23}));
    ASSERT_TRUE(g.t.waitForHumanTurn());
    Player* p = g.t.human();

    g.t.tapCard(find(p->hand, 0x12));
    ASSERT_TRUE(g.t.h.advanceUntil([&] { return g.log.settled == 1; }, 5));
    EXPECT_EQ(p->pressedCount, 1);
    EXPECT_TRUE(p->firstTurnPressed);
    EXPECT_FALSE(p->secondTurnPressed);
    EXPECT_EQ(p->getCardPoints(), 3);
    EXPECT_EQ(g.d->pressedNumbers.at(1)->getNumber(), 1);

    ASSERT_TRUE(g.t.waitForHumanTurn());
    EXPECT_EQ(g.log.played.at(1), std::make_pair(0, 0x42));
    g.t.tapCard(find(p->hand, 0x22));
    ASSERT_TRUE(g.t.h.advanceUntil([&] { return g.d->pendingQuestion == GameDesk::Question::GoStop; }, 5));
    EXPECT_EQ(p->pressedCount, 2);
    EXPECT_TRUE(p->secondTurnPressed);
    EXPECT_EQ(p->getCardPoints(), 8);
    EXPECT_EQ(p->goThreshold, 8);
    EXPECT_EQ(g.d->pressedNumbers.at(1)->getNumber(), 2);
    EXPECT_EQ(g.d->pointNumbers.at(1)->getNumber(), 8);
    EXPECT_EQ(g.t.h.sounds().count("sanda"), 2);
    // Both months stay on the desk, three cards each.
    EXPECT_EQ(g.d->monthDeskCount[1], 3);
    EXPECT_EQ(g.d->monthDeskCount[2], 3);
}

// A flipped double-skin card lies on the stack of the played card, which matched nothing; the out
// step takes the bonus card alone. Its drawing order counts the cards of its own month before it on
// the desk (none), plus the lift of the top row its slot lies in: 162 + 0 + 8.
TEST(AuditCaptureFlight, BonusCardOnThePlayedStackCountsCardsOfItsOwnMonth) {
    Table g(1);
    const std::vector<int> desk = {0x11, 0x21, 0x31, 0x41, 0x51, 0x71, 0x91, 0xA1};
    g.t.deal(stackedDeck({0x61}, {}, desk, {0xD0, 0xB3}));
    ASSERT_TRUE(g.t.waitForHumanTurn());
    g.log.clear();
    g.log.capturedZ.clear();
    ASSERT_NE(find(g.t.human()->hand, 0x61), nullptr);
    g.t.tapCard(find(g.t.human()->hand, 0x61));
    EXPECT_EQ(g.d->slotMonth[8], 6);  // the lowest free slot, in the top row
    ASSERT_TRUE(g.t.h.advanceUntil([&] { return g.log.settled > 0; }, 5));
    EXPECT_EQ(g.log.captured[1], std::vector<int>{0xD0});
    ASSERT_EQ(g.log.capturedZ.size(), 1u);
    EXPECT_EQ(g.log.capturedZ[0].second, 162 + 0 + 8);
    EXPECT_TRUE(g.d->deskCards.contains(anyCard(g.d, 0x61)));
}

// The last replacement flip of the deal turns up the triple-skin card: it goes to the leader too (its
// drawing order at once, its move d + 0.51 s after the flip) and one more card is flipped d + 0.73 s
// after the flip; the first turn begins d' + 0.56 s after that last flip.
TEST(AuditDeal, ReplacementThatIsABonusCardGoesToTheLeaderOnTime) {
    Table g(1);
    g.t.deal(stackedDeck({}, {}, {0x11, 0x21, 0x31, 0xD0, 0x41, 0x51, 0x61, 0x71}, {0xE0, 0x91}));
    double t0 = clockOf(g.t);
    Card* triple = anyCard(g.d, 0xE0);
    Card* next = anyCard(g.d, 0x91);
    // Stock entries after the deal: 0..21, the top (entry 21) is the triple, entry 20 the next.
    Vec2 top(621 - 0.8f * 21, 1128 + 0.8f * 21), below(621 - 0.8f * 20, 1128 + 0.8f * 20);
    float d1 = top.distance(g.d->deskSlotPos[3]) / 6800;      // the double's slot was freed
    float d2 = below.distance(g.d->deskSlotPos[3]) / 6800;    // and freed again by the triple
    double flip1 = 0.75 + 0.24;
    ASSERT_TRUE(g.t.h.advanceUntil([&] { return g.d->openCard == triple; }, 2));
    EXPECT_NEAR(clockOf(g.t) - t0, flip1, 0.02);
    EXPECT_TRUE(g.t.human()->skinPile.contains(triple));
    EXPECT_EQ(triple->getLocalZOrder(), 162 + 1);
    EXPECT_EQ(g.d->monthDeskCount[14], 0);
    EXPECT_EQ(g.d->slotMonth[3], 0);
    EXPECT_FALSE(g.d->deskCards.contains(triple));

    // It lands on its slot first, then waits there until its move to the second skin place begins.
    g.t.h.advance(flip1 + d1 + 0.50 - (clockOf(g.t) - t0));
    expectNear(triple->getPosition(), g.d->deskSlotPos[3], 0.5f);
    g.t.h.advance(0.23);
    expectNear(triple->getPosition(), g.d->skinSlotPos[1][1], 0.5f);

    ASSERT_TRUE(g.t.h.advanceUntil([&] { return g.d->openCard == next; }, 2));
    EXPECT_NEAR(clockOf(g.t) - t0, flip1 + d1 + 0.73, 0.02);
    ASSERT_TRUE(g.t.h.advanceUntil([&] { return !g.log.turns.empty(); }, 3));
    EXPECT_NEAR(clockOf(g.t) - t0, flip1 + d1 + 0.73 + d2 + 0.56, 0.02);
    EXPECT_EQ(g.log.turns, std::vector<int>{1});
    EXPECT_EQ(g.d->deskCards.size(), 8u);
    EXPECT_EQ(g.d->stock.size(), 20u);
}

// The computer, without a match, plays its double-skin card and draws the triple-skin card; 0.32 s
// later it plays that one (no match, triple first), draws January and plays it 0.32 s later. A bonus
// card played from the hand makes no landing sound, whatever card was drawn for it.
TEST(AuditComputer, TwoBonusCardsInARowThenTheDrawnMatch) {
    Table g(0);
    const std::vector<int> computer = {0xD0, 0x62, 0x63, 0x72, 0x73, 0xB2, 0xB3, 0xC2, 0xC3, 0x74};
    g.t.deal(stackedDeck({}, computer, {0x11, 0x21, 0x31, 0x41, 0x51, 0x81, 0x91, 0xA1}, {0xE0, 0x12, 0x83}));
    ASSERT_TRUE(g.t.h.advanceUntil([&] { return !g.log.turns.empty(); }, 3));
    g.t.h.sounds().clear();
    ASSERT_TRUE(g.t.h.advanceUntil([&] { return g.log.played.size() >= 3; }, 5));
    EXPECT_EQ(g.log.played[0], std::make_pair(0, 0xD0));
    EXPECT_EQ(g.log.played[1], std::make_pair(0, 0xE0));
    EXPECT_EQ(g.log.played[2], std::make_pair(0, 0x12));
    EXPECT_NEAR(g.log.playedAt[1] - g.log.playedAt[0], 0.32, 0.001);
    EXPECT_NEAR(g.log.playedAt[2] - g.log.playedAt[1], 0.32, 0.001);
    EXPECT_TRUE(g.t.sounds().empty());
    Player* c = g.t.computer();
    EXPECT_EQ(codes(c->skinPile), (std::vector<int>{0xD0, 0xE0}));
    EXPECT_EQ(c->hand.size(), 9u);
    EXPECT_FALSE(g.d->doubleBonusOnDesk);
    EXPECT_FALSE(g.d->tripleBonusOnDesk);
    for (int n : g.d->monthDeskCount) EXPECT_GE(n, 0);
    ASSERT_TRUE(g.t.h.advanceUntil([&] { return !g.t.sounds().empty(); }, 2));
    EXPECT_EQ(g.t.sounds().front(), "match");  // January onto January
}
