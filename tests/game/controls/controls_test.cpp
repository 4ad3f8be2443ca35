// The desktop's keys and wheel on the rules page, through the real table on the headless backend: each
// scrolls the page that is up by its stated amount and stops at the page's ends, as a drag does.
#include <gtest/gtest.h>

#include "controls/Controls.h"
#include "game/TableFixture.h"
#include "panels/HelpPanel.h"
#include "panels/MyScrollView.h"

using namespace engine;

namespace {

// The help's offset: view height − content height at the top of the page, 0 at its bottom.
float offsetOf(HelpPanel* help) { return help->scrollView->getContentOffset().y; }
float topOf(HelpPanel* help) { return help->scrollView->minContainerOffset().y; }

HelpPanel* openHelp(TableFixture& t, std::optional<Vec2> button, HelpPanel* help) {
    EXPECT_TRUE(button.has_value());
    if (!button) return nullptr;
    t.h.tap(*button);
    t.h.advance(0.3);  // slid in
    EXPECT_TRUE(help->isVisibleInTree());
    return help;
}

}  // namespace

TEST(HelpScrolling, EachKeyAndTheWheelMoveTheTitleFaceHelpByTheirAmountsWithinItsEnds) {
    TableFixture t(Size(621, 1104));  // scale 0.5: a line is 30 pixels
    HelpPanel* help = openHelp(t, ui::titleHelpButton(t.desk), t.desk->titleHelpPanel);
    ASSERT_TRUE(help);
    const float top = topOf(help), line = 30, page = float(help->getScrollHeight()) - line;
    ASSERT_LT(top, -5 * page) << "a page many screens long, opened at its top";
    ASSERT_EQ(offsetOf(help), top);
    const Vec2 middle(310, 552);

    const struct {
        const char* key;
        bool shift;
        float from, to;  // offsets before and after, relative to the top
    } keys[] = {
        {"Down", false, 0, line},        {"Up", false, line, 0},
        {"PageDown", false, 0, page},    {"PageUp", false, page, 0},
        {"Space", false, 0, page},       {"Space", true, page, 0},
        {"End", false, 0, -top},         {"Home", false, -top, 0},
        {"Up", false, 0, 0},             {"PageUp", false, 0, 0},  // stopped at the top
        {"Space", true, 0, 0},           {"Home", false, 0, 0},
        {"Down", false, -top, -top},     {"PageDown", false, -top, -top},  // stopped at the bottom
        {"Space", false, -top, -top},    {"End", false, -top, -top},
        {"PageDown", false, -top - 10, -top},  // a page short of the end goes only to the end
        {"PageUp", false, 10, 0},
    };
    for (const auto& k : keys) {
        SCOPED_TRACE(testing::Message() << (k.shift ? "Shift+" : "") << k.key << " from " << k.from);
        help->scrollView->setContentOffset(Vec2(0, top + k.from));
        EXPECT_TRUE(ui::scrollHelpForKey(t.desk, k.key, k.shift));
        EXPECT_FLOAT_EQ(offsetOf(help), top + k.to);
    }

    help->scrollView->setContentOffset(Vec2(0, top));
    EXPECT_TRUE(t.h.scroll(middle, 1));
    EXPECT_FLOAT_EQ(offsetOf(help), top + line) << "a notch towards the user";
    t.h.scroll(middle, 3);
    EXPECT_FLOAT_EQ(offsetOf(help), top + 4 * line);
    t.h.scroll(middle, -1);
    EXPECT_FLOAT_EQ(offsetOf(help), top + 3 * line) << "a notch away from the user";
    t.h.scroll(middle, -100);
    EXPECT_FLOAT_EQ(offsetOf(help), top) << "stopped at the top";
    t.h.scroll(middle, 100000);
    EXPECT_FLOAT_EQ(offsetOf(help), 0) << "stopped at the bottom";
    EXPECT_TRUE(t.h.scroll(Vec2(310, 1100), -2)) << "over the frame above the page";
    EXPECT_FLOAT_EQ(offsetOf(help), -2 * line);

    // Other keys are not the help's; closed, it takes none.
    EXPECT_FALSE(ui::scrollHelpForKey(t.desk, "Left", false));
    EXPECT_FALSE(ui::scrollHelpForKey(t.desk, "Return", false));
    t.h.tap(*ui::helpClose(t.desk));
    t.h.advance(0.5);
    ASSERT_FALSE(help->isVisibleInTree());
    EXPECT_FALSE(ui::scrollHelpForKey(t.desk, "Down", false));
    EXPECT_FALSE(t.h.scroll(middle, 1));
    EXPECT_FLOAT_EQ(offsetOf(help), -2 * line) << "a closed help keeps its place";
}

TEST(HelpScrolling, TheTableHelpScrollsByKeyAndWheelToo) {
    TableFixture t;  // 1242 wide: a line is 60 pixels
    t.deal();
    ASSERT_TRUE(t.waitForHumanTurn());
    HelpPanel* help = openHelp(t, ui::gameHelpButton(t.desk), t.desk->gameHelpPanel);
    ASSERT_TRUE(help);
    const float top = topOf(help);
    ASSERT_EQ(offsetOf(help), top);
    EXPECT_TRUE(ui::scrollHelpForKey(t.desk, "Down", false));
    EXPECT_FLOAT_EQ(offsetOf(help), top + 60);
    t.h.scroll(Vec2(621, 1104), 2);
    EXPECT_FLOAT_EQ(offsetOf(help), top + 180);
    EXPECT_TRUE(ui::scrollHelpForKey(t.desk, "Space", false));
    EXPECT_FLOAT_EQ(offsetOf(help), top + 180 + float(help->getScrollHeight()) - 60);
    EXPECT_FALSE(t.desk->titleHelpPanel->isVisibleInTree()) << "only the table's help was up";
}
