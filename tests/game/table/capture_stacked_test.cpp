// Captures in real stacked deals: a flipped bonus card on a bomb's stack, a bonus card waiting on a
// ppuk until the flip takes the month, a bonus card taken with the out choice or alone off the played
// card's stack, and two ppuks in a row.
#include <gtest/gtest.h>

#include <vector>

#include "panels/SelOnePanel.h"
#include "game/table/StackedTable.h"
#include "widgets/Number.h"

using namespace stacked_table;

namespace {

// The human leads with these ten cards; the computer holds cards that match nothing of the desk.
const std::vector<int> quietComputer = {0x91, 0x92, 0x93, 0xB1, 0xB2, 0xB3, 0x53, 0x63, 0x73, 0x83};

}  // namespace

// A bomb puts three January cards on the one lying there; the flipped double-skin card joins that
// stack. The out step takes all four and the bonus card, in desk order, and the computer owes one
// junk card.
TEST(CaptureBonusInStackedDeals, FlippedOntoABombsStackItGoesWithTheFour) {
    RecordedTable r;
    const std::vector<int> human = {0x11, 0x12, 0x13, 0x51, 0x52, 0x61, 0x62, 0x71, 0x72, 0x81};
    const std::vector<int> desk = {0x14, 0xA1, 0xA2, 0xC1, 0xC2, 0x43, 0x44, 0x33};
    ASSERT_TRUE(r.dealToHuman(stackedDeck(human, quietComputer, desk, {0xD0, 0x21})));
    GameDesk* d = r.d();
    give(d, r.t.computer(), {0x94}, &r.t.computer()->skinPile);
    r.log.clear();
    ASSERT_TRUE(r.play(0x11));
    EXPECT_EQ(r.log.captured[1], (std::vector<int>{0x14, 0x11, 0x12, 0x13, 0xD0}));
    EXPECT_EQ(r.log.owedAtSettle, 1);
    EXPECT_EQ(r.log.junk[1], std::vector<int>{0x94});
    EXPECT_FALSE(d->doubleBonusOnDesk);
    EXPECT_EQ(d->monthDeskCount[1], 0);
    EXPECT_EQ(d->findMonthDeskPos(1), -1);
    EXPECT_EQ(r.t.human()->bombCount, 1);
}

// A triple-skin card flipped onto a ppuk stays there while another month is played, and goes with
// the four when a later flip is the last January card.
TEST(CaptureBonusInStackedDeals, OnAPpukItWaitsForTheFlipThatTakesTheMonth) {
    RecordedTable r;
    const std::vector<int> human = {0x11, 0x21, 0x51, 0x52, 0x61, 0x62, 0x71, 0x72, 0x81, 0x82};
    const std::vector<int> desk = {0x12, 0xA1, 0xA2, 0xC1, 0xC2, 0x43, 0x44, 0x33};
    // Human: January on January, flips the triple-skin card and the third January (ppuk). The
    // computer plays August and flips March. Human: February alone, flips the fourth January.
    ASSERT_TRUE(r.dealToHuman(stackedDeck(human, quietComputer, desk, {0xE0, 0x13, 0x34, 0x14})));
    GameDesk* d = r.d();
    ASSERT_TRUE(r.play(0x11));
    EXPECT_TRUE(r.log.captured[1].empty());
    EXPECT_TRUE(d->tripleBonusOnDesk);
    EXPECT_EQ(d->tripleBonusMonth, 1);
    EXPECT_EQ(d->monthDeskCount[1], 4);  // three January cards and the bonus card on their stack

    ASSERT_TRUE(r.t.waitForHumanTurn());
    EXPECT_TRUE(d->tripleBonusOnDesk);  // the computer's turn left it
    r.log.clear();
    ASSERT_TRUE(r.play(0x21));
    EXPECT_EQ(r.log.captured[1], (std::vector<int>{0x12, 0x11, 0xE0, 0x13, 0x14}));
    EXPECT_EQ(r.log.owedAtSettle, 1);
    EXPECT_NE(find(d->deskCards, 0x21), nullptr);  // the February card matched nothing and stays
    EXPECT_FALSE(d->tripleBonusOnDesk);
    EXPECT_EQ(d->monthDeskCount[1], 0);
    EXPECT_EQ(d->findMonthDeskPos(1), -1);
    EXPECT_NE(find(r.t.human()->skinPile, 0xE0), nullptr);
}

// A double-skin card flipped onto the played card's stack, which then holds three January cards of
// two kinds: the human chooses, and the bonus card goes with the out card and the chosen one. The
// chosen card's drawing order counts the January card left before it.
TEST(CaptureBonusInStackedDeals, AfterTheOutChoiceTheBonusCardGoesToo) {
    RecordedTable r;
    const std::vector<int> human = {0x14, 0x51, 0x52, 0x61, 0x62, 0x71, 0x72, 0x81, 0x82, 0x84};
    const std::vector<int> desk = {0x12, 0x13, 0xA1, 0xA2, 0xC1, 0xC2, 0x43, 0x44};
    ASSERT_TRUE(r.dealToHuman(stackedDeck(human, quietComputer, desk, {0xD0, 0x21})));
    GameDesk* d = r.d();
    r.log.clear();
    r.t.tapCard(find(r.t.human()->hand, 0x14));
    ASSERT_TRUE(r.t.h.advanceUntil([&] { return d->pendingQuestion != GameDesk::Question::None; }, 5));
    ASSERT_EQ(d->pendingQuestion, GameDesk::Question::OutChoice);
    EXPECT_TRUE(d->doubleBonusOnDesk);

    Card* junk = find(d->deskCards, 0x13);
    d->chosenOutTarget = d->outChoicePanel->rightCard;  // the junk card
    d->afterSelOutCard();
    EXPECT_EQ(r.log.captured[1], (std::vector<int>{0x13, 0x14, 0xD0}));
    EXPECT_FALSE(d->doubleBonusOnDesk);
    EXPECT_EQ(junk->getLocalZOrder(), 162 + 1 + 8);  // the strip before it; top row, to the human
    EXPECT_EQ(d->monthDeskCount[1], 1);
    ASSERT_TRUE(r.t.h.advanceUntil([&] { return r.log.settled > 0; }, 3));
    EXPECT_EQ(r.log.owedAtSettle, 0);
    EXPECT_NE(find(d->deskCards, 0x12), nullptr);
    EXPECT_NE(find(d->deskCards, 0x21), nullptr);
}

// A flipped double-skin card lies on the stack of the played card, which matched nothing; the out
// step takes the bonus card alone. Its drawing order counts the cards of its own month before it on
// the desk (none), plus the lift of the top row its slot lies in: 162 + 0 + 8.
TEST(CaptureBonusInStackedDeals, BonusCardOnThePlayedStackCountsCardsOfItsOwnMonth) {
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

// A ppuk on the first turn is worth 3 points, a second one on the next turn 5 more: 8 points, above
// the first threshold, so the human is offered Go or Stop; the ppuk counter shows 2.
TEST(CapturePpukInStackedDeals, FirstAndSecondTurnPpukAddThreeAndFiveAndOfferGo) {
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
