// The desktop's L key works the title face's level button: a tap where the button is, only while the
// button answers (not while the help is up, not once start is pressed).
#include <gtest/gtest.h>

#include "controls/Controls.h"
#include "game/TableFixture.h"
#include "panels/HelpPanel.h"

TEST(LevelKey, TapsTheLevelButtonWhileItAnswers) {
    TableFixture t;
    GameDesk* d = t.desk;
    auto at = ui::pointForKey(d, "L");
    ASSERT_TRUE(at.has_value());
    EXPECT_EQ(*at, ui::screenPoint(d->levelButton));
    t.h.tap(*at);
    EXPECT_EQ(d->level, ComputerLevel::Strong);

    d->menuRulesBtnCallback(nullptr);
    t.h.advance(1.0);
    EXPECT_FALSE(ui::pointForKey(d, "L").has_value()) << "the help is up";
    d->titleHelpPanel->unshow();
    t.h.advance(1.0);
    ASSERT_TRUE(ui::pointForKey(d, "L").has_value());

    t.h.tap(*ui::startButton(d));
    EXPECT_FALSE(ui::pointForKey(d, "L").has_value()) << "start is pressed";
    EXPECT_EQ(d->level, ComputerLevel::Strong);
}
