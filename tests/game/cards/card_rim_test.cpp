// Taps on a screen of another size at the rim of a hand card and in the gap between two.
#include <gtest/gtest.h>

#include "game/TableFixture.h"

using namespace engine;

// On a screen not 1242 wide a tap just inside a hand card's rim plays it; a tap in the narrow gap
// between two neighbouring hand cards (124 apart, 118 wide) plays nothing.
TEST(CardTouchArea, RimAndGapOfHumanHandCards) {
    TableFixture t(Size(1080, 1920));
    t.deal(stackedDeck({}, {}, {}));
    ASSERT_TRUE(t.waitForHumanTurn());
    const float s = 1080.f / 1242;
    Player* human = t.human();
    Card* third = human->hand.at(2);
    Vec2 centre = t.screenPos(third);

    t.h.tap(centre + Vec2(61 * s, 0));  // between the third and the fourth card
    EXPECT_EQ(t.desk->playedCard, nullptr);
    EXPECT_EQ(human->hand.size(), 10u);

    t.h.tap(centre + Vec2(-58.5f * s, 90.5f * s));  // the top-left corner of the third card
    EXPECT_EQ(t.desk->playedCard, third);
    EXPECT_FALSE(human->hand.contains(third));
}
