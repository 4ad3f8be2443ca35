// Touches at awkward moments, as the simulator's monkey run sends them: each case is the shortest
// sequence of real touches and clock steps that shows the fault, on the real table.
#include <gtest/gtest.h>

#include "game/TableFixture.h"

namespace {

// The items of the title face's menu: the start button, then the help button.
engine::MenuItem* titleItem(GameDesk* desk, int which) {
    for (const auto& child : desk->menuLayer->getChildren())
        if (auto* menu = dynamic_cast<engine::Menu*>(child.get())) {
            int n = 0;
            for (const auto& item : menu->getChildren())
                if (auto* mi = dynamic_cast<engine::MenuItem*>(item.get()); mi && n++ == which) return mi;
        }
    return nullptr;
}

// The title face's help button, tapped while the face is already flipping over to the table: the page
// opens on the title face, which then goes out of sight with it; the deal must still take the human's
// taps (the playing face lies above the title face's page).
TEST(TouchTiming, HelpTappedDuringTheTitleFlipLeavesTheTablePlayable) {
    TableFixture t;
    engine::MenuItem* start = titleItem(t.desk, 0);
    engine::MenuItem* help = titleItem(t.desk, 1);
    ASSERT_TRUE(start && help);
    t.h.tap(t.screenPos(start));
    t.h.tick(0.05);  // the flip takes 0.2 s
    t.h.tap(t.screenPos(help));
    ASSERT_TRUE(t.waitForHumanTurn(20));
    t.h.runUntilIdle(5);
    int before = int(t.human()->hand.size());
    t.tapCard(t.human()->hand.at(0));
    EXPECT_EQ(int(t.human()->hand.size()), before - 1) << "the tap on a hand card was swallowed";
}

}  // namespace
