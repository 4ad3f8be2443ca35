// Cross-checks of capture resolution, combinations, the end of a deal and the table layout in real
// stacked deals: a flipped bonus card on a bomb's stack, a bonus card waiting on a ppuk until the
// flip takes the month, the desk layout on the screen where three rows just fail to fit.
#include <gtest/gtest.h>

#include <vector>

#include "panels/SelOnePanel.h"
#include "table/TableState.h"

using namespace table_state;
using engine::Size;

namespace {

// The human leads with these ten cards; the computer holds cards that match nothing of the desk.
const std::vector<int> quietComputer = {0x91, 0x92, 0x93, 0xB1, 0xB2, 0xB3, 0x53, 0x63, 0x73, 0x83};

}  // namespace

// --- desk layout -------------------------------------------------------------------------------

// The desk's rows and steps come from the frame size alone (in the game's float arithmetic). On
// 1242 × 1817 the height left for the desk is exactly three rows: that is not enough, two rows it is.
TEST(AuditRulesCaptureLayout, RowsAndStepsOnEdgeScreens) {
    struct Case {
        Size frame;
        bool twoRows;
        int dx, dy;  // two-row column and row pitch (the slot places show them)
        int stackDX, stackDY;
    };
    const Case cases[] = {
        // 1817 − 1115 = 702 exactly: the two-row desk.
        {Size(1242, 1817), true, 140, 294, 5, 28},
        // The worked example of a square screen.
        {Size(1536, 2048), true, 173, 298, 6, 18},
        {Size(1242, 2208), false, 0, 0, 30, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        TableFixture t(c.frame);
        GameDesk* d = t.desk;
        ASSERT_EQ(d->twoRowDesk, c.twoRows);
        EXPECT_EQ(d->deskStackDX, c.stackDX);
        EXPECT_EQ(d->deskStackDY, c.stackDY);
        if (!c.twoRows) continue;
        float X = c.frame.width / 2, yc = d->getCardCenter();
        EXPECT_FLOAT_EQ(d->deskSlotPos[0].x, X - float(c.dx));
        EXPECT_FLOAT_EQ(d->deskSlotPos[13].x, X + float(4 * c.dx));
        EXPECT_FLOAT_EQ(d->deskSlotPos[0].y, yc + float(c.dy / 2));
        EXPECT_FLOAT_EQ(d->deskSlotPos[14].y, yc - float(c.dy / 2));
    }
}

// --- bonus cards in captures -------------------------------------------------------------------

// A bomb puts three January cards on the one lying there; the flipped double-skin card joins that
// stack. The out step takes all four and the bonus card, in desk order, and the computer owes one
// junk card.
TEST(AuditRulesCaptureBonus, FlippedOntoABombsStackItGoesWithTheFour) {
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
TEST(AuditRulesCaptureBonus, OnAPpukItWaitsForTheFlipThatTakesTheMonth) {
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
TEST(AuditRulesCaptureBonus, AfterTheOutChoiceTheBonusCardGoesToo) {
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
