// The computer with bonus cards in a stacked deal: two of them played one after the other, then the
// card drawn for them.
#include <gtest/gtest.h>

#include <vector>

#include "game/table/StackedTable.h"

using namespace stacked_table;

// The computer, without a match, plays its double-skin card and draws the triple-skin card; 0.32 s
// later it plays that one (no match, triple first), draws January and plays it 0.32 s later. A bonus
// card played from the hand makes no landing sound, whatever card was drawn for it.
TEST(ComputerBonusCards, TwoBonusCardsInARowThenTheDrawnMatch) {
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
