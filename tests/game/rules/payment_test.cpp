// The payment of a finished deal: the worked example, the Go adjustment, the doublings, the four of a
// month and three-ppuk bases, the tie, and the bound that keeps the totals from wrapping.
#include <gtest/gtest.h>

#include <climits>

#include "game/rules/RulesFixture.h"

using namespace rules_test;

namespace {

// The human stops at 10 points after 3 Go calls, with 7 animals, no light and fewer than 10 junk
// cards; the computer called Go once; the human shook once.
State workedExample() {
    State s = emptyDeal(1);
    PlayerState& human = s.players[1];
    fill(human.pointPile, {0x21, 0x41, 0x82, 0x51, 0x61, 0x71, 0xA1});  // three birds 5 + seven animals 3
    fill(human.stripPile, {0x12, 0x22, 0x42, 0x52, 0x62, 0xC3});        // six strips 2, no set
    fill(human.skinPile, {0x13, 0x14});
    human.goCount = 3;
    human.shakeCount = 1;
    s.players[0].goCount = 1;
    fill(s.players[0].skinPile, {0x23});
    return s;
}

TEST(Payment, TheWorkedExamplePays1600) {
    State s = workedExample();
    ASSERT_EQ(cardPoints(s, 1), 10);
    Payment p = payment(s, 1);
    EXPECT_EQ(p.winner, 1);
    EXPECT_EQ(p.baseScore, 10);
    EXPECT_EQ(p.goPoints, 0);
    EXPECT_EQ(p.goDoubles, 1);
    EXPECT_TRUE(p.meoungDda);
    EXPECT_TRUE(p.goBak);
    EXPECT_FALSE(p.piBak);
    EXPECT_FALSE(p.guangBak);
    EXPECT_EQ(p.shakes, 1);
    EXPECT_EQ(p.doubleCount, 4);
    EXPECT_EQ(p.amount, 1600);
    EXPECT_FALSE(p.capped);
    EXPECT_EQ(p.shownScore(), 10);
    EXPECT_EQ(p.humanTotal(), 1600);

    Events ev;
    finishDeal(s, 1, &ev);
    EXPECT_EQ(s.gameState, 2);
    EXPECT_EQ(s.players[1].score, 101600);
    EXPECT_EQ(s.players[0].score, 98400);
    EXPECT_EQ(s.baseScore, 10);
    EXPECT_EQ(s.doubleCount, 4);
    EXPECT_EQ(s.nextFirstPlayer, 1);
    EXPECT_EQ(s.result, 1);
    finishDeal(s, 0, &ev);  // a finished deal is finished once
    EXPECT_EQ(s.players[1].score, 101600);
}

struct GoCase {
    int goCount, base, goDoubles, shownScore;
};

TEST(Payment, OneOrTwoGoAddPointsMoreDouble) {
    for (GoCase c : {GoCase{1, 11, 0, 10}, GoCase{2, 12, 0, 10}, GoCase{3, 10, 1, 10}, GoCase{4, 10, 2, 10}}) {
        State s = workedExample();
        s.players[1].goCount = c.goCount;
        Payment p = payment(s, 1);
        EXPECT_EQ(p.baseScore, c.base) << c.goCount;
        EXPECT_EQ(p.goDoubles, c.goDoubles) << c.goCount;
        EXPECT_EQ(p.shownScore(), c.shownScore) << c.goCount;
        EXPECT_EQ(p.amount, (int64_t(1) << p.doubleCount) * c.base * 10) << c.goCount;
    }
}

TEST(Payment, OnPointsTheTieGoesToTheHumanAndNothingIsPaidAtNought) {
    State s = emptyDeal(1);
    Payment p = payment(s, -1);
    EXPECT_EQ(p.winner, 1);
    EXPECT_EQ(p.amount, 0);
    fill(s.players[0].stripPile, {0x12, 0x22, 0x32});  // 3 points each
    fill(s.players[1].stripPile, {0x42, 0x52, 0x72});
    EXPECT_EQ(payment(s, -1).winner, 1);
    s.players[0].stripPile.push(0x62);
    s.players[0].stripPile.push(0x92);  // five strips: 1 more
    EXPECT_EQ(payment(s, -1).winner, 0);
}

TEST(Payment, FourOfAMonthAndThirdPpukBasesAreFive) {
    State s = emptyDeal(1);
    s.players[1].goCount = 2;  // no Go adjustment for four of a month
    s.players[0].goCount = 1;
    Payment four = payment(s, 3);
    EXPECT_TRUE(four.fourOfMonth);
    EXPECT_EQ(four.baseScore, 5);
    EXPECT_EQ(four.goPoints, 0);
    EXPECT_EQ(four.doubleCount, 1);  // Go-bak still doubles: the loser called Go
    EXPECT_EQ(payment(s, -3).winner, 0);

    State t = emptyDeal(0);
    t.players[0].pressedCount = 3;
    Payment ppuk = payment(t, 0);
    EXPECT_EQ(ppuk.baseScore, 5);
    EXPECT_EQ(ppuk.amount, 50);
}

TEST(Payment, PenaltiesCountCardsNotPoints) {
    State s = emptyDeal(1);
    fill(s.players[1].lightPile, {0x11, 0x31, 0x81});
    fill(s.players[1].skinPile, {0x13, 0x14, 0x23, 0x24, 0x33, 0x34, 0x43, 0x44, 0x53, 0x54});
    fill(s.players[0].skinPile, {0x63});
    s.players[1].bombCount = 1;
    Payment p = payment(s, 1);
    EXPECT_TRUE(p.guangBak);
    EXPECT_TRUE(p.piBak);
    EXPECT_EQ(p.bombs, 1);
    EXPECT_EQ(p.doubleCount, 3);
    fill(s.players[0].skinPile, {});
    EXPECT_FALSE(payment(s, 1).piBak) << "an empty skin pile is no Pi-bak";
}

TEST(Payment, TheAmountStaysInsideWhatTheTotalsCanHold) {
    State s = workedExample();
    s.players[1].score = INT_MAX - 100;
    Payment p = payment(s, 1);
    EXPECT_EQ(p.fullAmount, 1600);
    EXPECT_EQ(p.amount, 100);
    EXPECT_TRUE(p.capped);
    s.players[1].score = 0;
    s.players[0].score = INT_MIN + 7;
    p = payment(s, 1);
    EXPECT_EQ(p.amount, 7);
    // The power of two stops at 2^40; the bound takes over long before.
    s.players[0].score = 0;
    s.players[1].shakeCount = 60;
    p = payment(s, 1);
    EXPECT_EQ(p.fullAmount, (int64_t(1) << 40) * 10 * 10);
    EXPECT_TRUE(p.capped);
    EXPECT_EQ(p.amount, INT_MAX);
}

}  // namespace
