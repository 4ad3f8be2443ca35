// The rules help: the page chosen by language, the page layout arithmetic, the card tables, scrolling,
// the slide-out of the close button and the blocking of the table while the help is up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "game/TableFixture.h"
#include "panels/HelpPanel.h"
#include "panels/MyScrollView.h"
#include "panels/help/HelpPage.h"

using namespace engine;

namespace {

// Page items are direct children of the scroll view's container, not of the panel, so each lookup
// below starts here. Their positions are in the container's space and do not change when the page
// scrolls.
Node* container(HelpPanel* p) { return p->scrollView->getContainer(); }

// Keeps the direct children that dynamic_cast to T, in child order, which for a page is the order
// in which they were laid. The pointers own nothing: they dangle once clearPage has run or the
// panel has been released.
template <class T>
std::vector<T*> childrenOf(HelpPanel* p) {
    std::vector<T*> out;
    for (const auto& child : container(p)->getChildren())
        if (auto* t = dynamic_cast<T*>(child.get())) out.push_back(t);
    return out;
}

// The label drawn highest on the page: the first title.
Label* topLabel(HelpPanel* p) {
    // The comparison is strict, so of two labels at the same height the earlier child wins. A page
    // without labels gives null, which callers have to check before use.
    Label* top = nullptr;
    for (Label* l : childrenOf<Label>(p))
        if (!top || l->getPositionY() > top->getPositionY()) top = l;
    return top;
}

// The whole string must match, so "Bright" finds the column title and not the heading "Bright
// cards (kwang)". When a text occurs more than once the first child wins; for repeated captions
// such as "（1例）" a test has to search by position instead.
Label* labelWithText(HelpPanel* p, const std::string& text) {
    for (Label* l : childrenOf<Label>(p))
        if (l->getString() == text) return l;
    return nullptr;
}

// The page card with this identity whose centre is at x (the same card may appear in several places).
Card* cardAt(HelpPanel* p, int id, float x) {
    // The height is not part of the search: if the same card stood twice at one x, the first one
    // laid would be returned. Callers pick an x that tells the places apart and then check y
    // themselves.
    for (Card* c : childrenOf<Card>(p))
        if (c->id == id && std::fabs(c->getPositionX() - x) < 0.01f) return c;
    return nullptr;
}

// The setting has to be written before create(), because the page is chosen and laid out while the
// panel is being built. The caller must hold the returned RefPtr for as long as it uses raw
// pointers to the panel, its labels or its cards.
RefPtr<HelpPanel> panelFor(TableFixture& t, int language) {
    t.h.makeCurrent();
    Application::getInstance()->getSettings()->setIntegerForKey("language", language);
    return HelpPanel::create();
}

// Empties the page so that a test can lay out its own.
void clearPage(HelpPanel* p) {
    // The children and curY have to be reset together: curY is the height at which the next item
    // is laid, so a stale value would put the new page above an empty stretch. The content height
    // of 0 lasts until the next layout call, which refits it to at least the height of the view.
    container(p)->removeAllChildren();
    p->curY = 0;
    p->scrollView->setContentSize(Size(float(p->getScrollWidth()), 0));
    p->scrollView->setContentOffset(Vec2(0, 0));
}

// Gives the item added most recently, since children are appended. The container must not be
// empty, as back() on an empty list is undefined.
Node* lastChild(HelpPanel* p) { return container(p)->getChildren().back().get(); }

// A node's position is given in its parent's space, so the parent does the conversion. The result
// includes any slide or scroll in progress, so it must be taken again after the panel has moved.
Vec2 screenPos(Node* node) { return node->getParent()->convertToWorldSpace(node->getPosition()); }

// The tolerance is absolute, a hundredth of a pixel on each axis. These are EXPECT checks, so one
// misplaced item does not hide the others, and the label tells them apart in the output.
void expectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

}  // namespace

// Codes 1, 2 and 3 have pages of their own, while 0, 4 and 7 all get the English one, which shows
// that a language without a page falls back to English. One fixture serves all cases because every
// panel reads the setting anew when it is created.
TEST(HelpPanelPage, LanguageChoosesThePage) {
    TableFixture t;
    const struct {
        int language;
        const char* firstTitle;
    } cases[] = {{0, "Introduction"},       {4, "Introduction"},          {7, "Introduction"},
                 {1, "Go-stop(韩国花图)"}, {2, "Go-stop(韓國花圖)"}, {3, "ゴーストップ (花札)"}};
    for (const auto& c : cases) {
        auto panel = panelFor(t, c.language);
        ASSERT_TRUE(panel);
        Label* top = topLabel(panel.get());
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(top->getString(), c.firstTitle) << "language " << c.language;
        // The page ends with a margin of 50·s above its first title.
        EXPECT_FLOAT_EQ(panel->curY, top->getPositionY() + 50);
    }
}

// Here the language comes in through the fixture and not through panelFor, so this covers the
// panels that the table makes for itself. Korean has no page of its own and gets the English text.
TEST(HelpPanelPage, TheTableBuildsItsHelpInTheLaunchLanguage) {
    TableFixture t(Size(1242, 2208), 1, LanguageType::JAPANESE);
    ASSERT_NE(t.desk->titleHelpPanel, nullptr);
    ASSERT_NE(t.desk->gameHelpPanel, nullptr);
    EXPECT_EQ(topLabel(t.desk->titleHelpPanel)->getString(), "ゴーストップ (花札)");
    EXPECT_EQ(topLabel(t.desk->gameHelpPanel)->getString(), "ゴーストップ (花札)");

    TableFixture korean(Size(1242, 2208), 1, LanguageType::KOREAN);
    EXPECT_EQ(topLabel(korean.desk->gameHelpPanel)->getString(), "Introduction");
}

// The texts are compared as whole labels, so this list covers headings, captions and table cells.
// A missing one is reported with its language and the loop goes on, so a single run names every
// gap.
TEST(HelpPanelPage, EveryPageHoldsItsFixedHeadings) {
    TableFixture t;
    const struct {
        int language;
        std::vector<std::string> texts;
    } cases[] = {
        {0, {"Players and cards", "Play", "Special events during the play", "Other special events:", "The bomb",
             "Playing jokers", "Ending the play and payments", "Bright cards (kwang)", "Animal cards (yul or meoung)",
             "Ribbon cards (tti)", "Junk cards (pi)", "Godori", "3-point ribbon sets", "Count as two junk cards each",
             "Animal or two junk", "Bright", "Animals", "Ribbons", "Junk", "JAN.", "DEC."}},
        {1, {"基本牌", "发牌", "玩法", "特别牌", "得点组合列表", "特殊规则", "光", "种", "短", "空", "一月", "十二月", "（1例）"}},
        {2, {"基本牌", "發牌", "玩法", "特別牌", "得點組合列表", "特殊規則", "光", "種", "短", "空", "一月", "十二月", "（1例）"}},
        {3, {"名称", "使用する道具", "札の分類", "手役", "出来役", "ゴー・ストップ", "特殊ルール", "光札", "種札", "短冊札",
             "カス札", "1月", "12月", "（1例）"}},
    };
    for (const auto& c : cases) {
        auto panel = panelFor(t, c.language);
        for (const std::string& text : c.texts)
            EXPECT_NE(labelWithText(panel.get(), text), nullptr) << "language " << c.language << ": " << text;
    }
}

// --- layout arithmetic ------------------------------------------------------------------------------

TEST(HelpPanelLayout, ViewAndPicturesOnAHalfScaleScreen) {
    TableFixture t(Size(621, 1104));  // s = 0.5
    HelpPanel* p = t.desk->gameHelpPanel;
    ASSERT_NE(p, nullptr);
    const float s = 0.5f, W = 621, H = 1104;
    // The width is 1207.5·s cut to a whole number, so half scale gives 603 and full scale 1207.
    // Later positions build on this integer, not on the exact product.
    EXPECT_EQ(p->getScrollWidth(), 603);   // 603.75 truncated
    EXPECT_EQ(p->getScrollHeight(), 1080); // 1104 − 24
    EXPECT_EQ(p->scrollView->getViewSize(), Size(603, 1080));
    // Halving the view size is integer division as well: 603 / 2 is 301 and 1080 / 2 is 540. The
    // corner is therefore at (310.5 − 301, 552 − 540) = (9.5, 12), half a pixel off true centring
    // in x.
    expectNear(p->scrollView->getPosition(), Vec2(W / 2 - 301, H / 2 - 540), "scroll view corner");
    EXPECT_EQ(p->scrollView->getDirection(), ScrollView::Direction::VERTICAL);
    // The cast compares the address of the delegate base inside the panel, which may differ from
    // the address of the panel object itself.
    EXPECT_EQ(p->scrollView->getDelegate(), static_cast<ScrollViewDelegate*>(p));
    // The scroll view has a visibility flag of its own besides the panel's. Both start out false,
    // and the closing tests below check that both are cleared again.
    EXPECT_FALSE(p->isVisible());
    EXPECT_FALSE(p->scrollView->isVisible());

    // Drawing order on the content: background, frame, scroll view, the close button's menu.
    const auto& kids = p->content->getChildren();
    // This has to be an ASSERT, since the lines below index the four children directly.
    ASSERT_EQ(kids.size(), 4u);
    auto* background = dynamic_cast<Sprite*>(kids[0].get());
    auto* frame = dynamic_cast<Sprite*>(kids[1].get());
    ASSERT_TRUE(background && frame);
    EXPECT_EQ(kids[2].get(), p->scrollView.get());
    EXPECT_EQ(kids[3].get(), p->closeMenu);

    // A tall screen (W/H below 1242/2048): the full height of the background, cut to the screen's width.
    const float k = H / 2048;
    const Texture2D* tex = t.h.director()->getTextureCache()->addImage("background.png");
    const float tw = float(tex->getPixelsWide()), th = float(tex->getPixelsHigh());
    const Rect cut = background->getTextureRect();
    EXPECT_NEAR(cut.origin.x, tw / 2 - W / (2 * k), 0.01f);
    EXPECT_NEAR(cut.origin.y, 0, 0.01f);
    EXPECT_NEAR(cut.size.width, W / k, 0.01f);
    EXPECT_NEAR(cut.size.height, th, 0.01f);
    EXPECT_FLOAT_EQ(background->getScale(), k);
    expectNear(background->getPosition(), Vec2(W / 2, H / 2), "background");
    // Unlike the background, the frame is not cut but stretched on each axis separately, so its
    // two scales may differ on other screen shapes. On this one both come to 0.539.
    EXPECT_FLOAT_EQ(frame->getScaleX(), W / 1152);
    EXPECT_FLOAT_EQ(frame->getScaleY(), H / 2048);
    expectNear(frame->getPosition(), Vec2(W / 2, H / 2), "frame");

    // The close button: its own registered menu at the screen centre, 20·s below the view's top edge.
    ASSERT_EQ(p->menus.size(), 1u);
    EXPECT_EQ(p->menus.at(0), p->closeMenu);
    EXPECT_FALSE(p->menuTouched.at(0)->value);
    expectNear(p->closeMenu->getPosition(), Vec2(W / 2, H / 2), "close menu");
    // The button's position is relative to its menu, which stands at the screen centre: (290, 530)
    // here, or (600.5, 1082) on the screen.
    expectNear(p->closeButton->getPosition(), Vec2(580 * s, 540 - 20 * s), "close button");
    EXPECT_FLOAT_EQ(p->closeButton->getScale(), s);
}

TEST(HelpPanelLayout, WideScreenShowsTheFullWidthOfTheBackground) {
    // W/H is 0.69, above 1242/2048, so the width decides the scale: 1242/1242 = 1. The height is
    // then cut to the 1800 pixels that fit, half of them on either side of the picture's middle.
    TableFixture t(Size(1242, 1800));
    HelpPanel* p = t.desk->gameHelpPanel;
    ASSERT_NE(p, nullptr);
    auto* background = dynamic_cast<Sprite*>(p->content->getChildren()[0].get());
    ASSERT_NE(background, nullptr);
    const Texture2D* tex = t.h.director()->getTextureCache()->addImage("background.png");
    const float tw = float(tex->getPixelsWide()), th = float(tex->getPixelsHigh());
    const Rect cut = background->getTextureRect();
    EXPECT_NEAR(cut.origin.x, 0, 0.01f);
    EXPECT_NEAR(cut.origin.y, th / 2 - 900, 0.01f);
    EXPECT_NEAR(cut.size.width, tw, 0.01f);
    EXPECT_NEAR(cut.size.height, 1800, 0.01f);
    EXPECT_FLOAT_EQ(background->getScale(), 1);
}

TEST(HelpPanelLayout, OperationsGrowThePageUpwardsAndRefit) {
    TableFixture t(Size(621, 1104));  // s = 0.5: every design length is halved
    auto panel = panelFor(t, 0);
    HelpPanel* p = panel.get();
    // Positions and gaps are passed to the panel in real pixels, hence the factors of s in the
    // calls below. Font sizes are passed in design units and scaled by the panel, so a size of 50
    // must come out as 25.
    const float s = 0.5f, sw = 603, sh = 1080;
    clearPage(p);

    p->addLine(50 * s);
    EXPECT_FLOAT_EQ(p->curY, 25);
    // The content height is the larger of curY and the view height: with curY at 25 it stays at
    // 1080.
    EXPECT_EQ(p->scrollView->getContentSize(), Size(sw, sh));  // a short page fills the view, no scrolling

    // A paragraph: top-left corner at (x, curY) after curY grew by its real height and the gap.
    p->addText("A short line", 50, "Arial", Vec2(90 * s, 30 * s));
    auto* text = dynamic_cast<Label*>(lastChild(p));
    ASSERT_NE(text, nullptr);
    // The height of a line depends on the font at hand, so it is measured and not written as a
    // constant. The wrapping check at the end of this test uses it again.
    const float lineHeight = text->getContentSize().height;
    EXPECT_GT(lineHeight, 0);
    // The y of the last argument is a gap and not a coordinate: 25 is where the line ended and 15
    // is the gap of 30·s. The label hangs from its top-left corner, so it occupies the span just
    // below the new curY and the gap lies beneath it.
    EXPECT_FLOAT_EQ(p->curY, 25 + lineHeight + 15);
    expectNear(text->getPosition(), Vec2(45, p->curY), "paragraph");
    EXPECT_EQ(text->getAnchorPoint(), Vec2(0, 1));
    EXPECT_FLOAT_EQ(text->getSystemFontSize(), 25);
    // The label may run from its x to the right edge of the page, 603 − 45 = 558 pixels, and wraps
    // there.
    EXPECT_FLOAT_EQ(text->getWidth(), sw - 45);
    EXPECT_EQ(text->getHorizontalAlignment(), TextHAlignment::LEFT);
    EXPECT_EQ(text->getTextColor(), Color4B(255, 255, 255, 255));

    // A title: the red band first, its bottom edge on the bottom of the title label.
    float before = p->curY;
    p->addTitle("A title", 70, "Arial", Vec2(30 * s, 50 * s));
    // This is a reference to the live child list, so the bullet block further down can use it
    // again and find its own new items at the end.
    const auto& kids = container(p)->getChildren();
    auto* title = dynamic_cast<Label*>(kids[kids.size() - 1].get());
    auto* band = dynamic_cast<LayerGradient*>(kids[kids.size() - 2].get());
    ASSERT_TRUE(title && band);
    expectNear(band->getPosition(), Vec2(0, before + 25), "band");
    EXPECT_EQ(band->getContentSize(), Size(sw, 40));
    EXPECT_EQ(band->getStartColor(), Color4B(255, 0, 0, 163));
    EXPECT_EQ(band->getEndColor(), Color4B(255, 0, 0, 0));
    EXPECT_EQ(band->getVector(), Vec2(1, 0));
    EXPECT_FLOAT_EQ(p->curY, before + title->getContentSize().height + 25);
    // The title is anchored at its top, so its y less its height is its bottom edge. Both that
    // edge and the band stand at the old curY plus the gap of 25.
    EXPECT_FLOAT_EQ(title->getPositionY() - title->getContentSize().height, band->getPositionY());

    // A bullet: the text as a paragraph, the mark right-aligned ending 10·s left of it, always in Arial.
    before = p->curY;
    p->addTextWithMark("•  ", "An item", 50, "Noto Sans CJK JP", Vec2(180 * s, 30 * s));
    auto* mark = dynamic_cast<Label*>(kids[kids.size() - 1].get());
    auto* item = dynamic_cast<Label*>(kids[kids.size() - 2].get());
    ASSERT_TRUE(mark && item);
    EXPECT_EQ(item->getString(), "An item");
    EXPECT_EQ(item->getSystemFontName(), "Noto Sans CJK JP");
    // The mark adds nothing to curY: an item with a mark takes as much height as the same
    // paragraph without one.
    EXPECT_FLOAT_EQ(p->curY, before + item->getContentSize().height + 15);
    expectNear(item->getPosition(), Vec2(90, p->curY), "bullet text");
    EXPECT_EQ(mark->getString(), "•  ");
    EXPECT_EQ(mark->getSystemFontName(), "Arial");
    EXPECT_FLOAT_EQ(mark->getSystemFontSize(), 25);
    EXPECT_FLOAT_EQ(mark->getWidth(), 90);
    EXPECT_EQ(mark->getHorizontalAlignment(), TextHAlignment::RIGHT);
    EXPECT_EQ(mark->getAnchorPoint(), Vec2(1, 1));
    // The mark is anchored at its top-right corner, so x = 90 − 5 = 85 is its right edge. It
    // shares the item's top, which keeps it beside the first line when the item wraps.
    expectNear(mark->getPosition(), Vec2(85, p->curY), "bullet mark");

    // A caption: centred text, its top centre at (x, curY).
    before = p->curY;
    p->addTextCenter("A caption", 45, "Arial", Vec2(301, 30 * s));
    auto* caption = dynamic_cast<Label*>(lastChild(p));
    ASSERT_NE(caption, nullptr);
    EXPECT_FLOAT_EQ(p->curY, before + caption->getContentSize().height + 15);
    expectNear(caption->getPosition(), Vec2(301, p->curY), "caption");
    EXPECT_EQ(caption->getAnchorPoint(), Vec2(0.5f, 1));
    EXPECT_FLOAT_EQ(caption->getWidth(), sw - 301);
    EXPECT_EQ(caption->getHorizontalAlignment(), TextHAlignment::CENTER);

    // Table cells and cards leave curY alone.
    before = p->curY;
    p->addTextAtLine("Cell", 60, "Arial", Vec2(5, before));
    auto* cell = dynamic_cast<Label*>(lastChild(p));
    ASSERT_NE(cell, nullptr);
    // Here both coordinates are taken as given, so the y is an absolute height on the page and not
    // a gap as in addText. That lets several cells and cards of a table share one row.
    expectNear(cell->getPosition(), Vec2(5, before), "cell");
    EXPECT_FLOAT_EQ(cell->getWidth(), sw - 5);
    p->addCard(0x11, Vec2(109.5f, before - 40));
    auto* card = dynamic_cast<Card*>(lastChild(p));
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->id, 0x11);
    EXPECT_FALSE(card->faceDown);
    // A card on the page is a plain picture: face up, full size, and tied to neither a player nor
    // a choice panel.
    EXPECT_FALSE(card->small);
    EXPECT_EQ(card->owner, nullptr);
    EXPECT_EQ(card->choicePanel, nullptr);
    expectNear(card->getPosition(), Vec2(109.5f, before - 40), "card");
    EXPECT_FLOAT_EQ(p->curY, before);
    EXPECT_EQ(p->scrollView->getContentSize(), Size(sw, sh));

    // Past the view's height the content grows with the page and the view shows its top.
    p->addLine(sh);
    // The origin is at the bottom, so showing the top of a page that is too tall takes a negative
    // offset equal to the excess. A page 1200 high in a view of 1080 would stand at −120.
    EXPECT_EQ(p->scrollView->getContentSize(), Size(sw, p->curY));
    expectNear(p->scrollView->getContentOffset(), Vec2(0, sh - p->curY), "offset");

    // A long paragraph wraps: its real height is several lines, and the page grows by exactly that.
    before = p->curY;
    p->addText("This paragraph is long enough to need several lines at this width, so that its height is "
               "well above the height of a single line of text.",
               50, "Arial", Vec2(90 * s, 30 * s));
    auto* longText = dynamic_cast<Label*>(lastChild(p));
    ASSERT_NE(longText, nullptr);
    EXPECT_GT(longText->getLineCount(), 1);
    // One and a half lines is a loose bound that does not depend on the font's line spacing. The
    // exact growth is checked next, against the label's real height.
    EXPECT_GT(longText->getContentSize().height, 1.5f * lineHeight);
    EXPECT_FLOAT_EQ(p->curY, before + longText->getContentSize().height + 15);
    EXPECT_EQ(p->scrollView->getContentSize(), Size(sw, p->curY));
    expectNear(p->scrollView->getContentOffset(), Vec2(0, sh - p->curY), "offset after growth");
}

TEST(HelpPanelLayout, PagesAreWrittenTopDownAndLaidOutBottomUp) {
    TableFixture t;
    auto panel = panelFor(t, 0);
    HelpPanel* p = panel.get();
    clearPage(p);
    // The page collects its items in reading order and lays them in reverse on build(). If every
    // label were 60 high, the tops would be at 90 for the last item, 200 for the second title, 340
    // for the paragraph and 450 for the first title, with curY ending at 500.
    help::Page page(*p);
    page.title("First");
    page.para("Under the first");
    page.title("Second");
    page.bullet("Last item");
    page.build();

    Label* first = labelWithText(p, "First");
    Label* under = labelWithText(p, "Under the first");
    Label* second = labelWithText(p, "Second");
    Label* last = labelWithText(p, "Last item");
    ASSERT_TRUE(first && under && second && last);
    // The last item is the first one laid: its bottom is its gap above the bottom of the content.
    EXPECT_FLOAT_EQ(last->getPositionY(), last->getContentSize().height + 30);
    EXPECT_FLOAT_EQ(last->getPositionX(), 180);
    // Sections are 50·s apart: the gap, then the title's own gap of 50·s.
    EXPECT_FLOAT_EQ(second->getPositionY(), last->getPositionY() + second->getContentSize().height + 50);
    EXPECT_FLOAT_EQ(under->getPositionY(), second->getPositionY() + 50 + under->getContentSize().height + 30);
    EXPECT_FLOAT_EQ(first->getPositionY(), under->getPositionY() + first->getContentSize().height + 50);
    EXPECT_FLOAT_EQ(p->curY, first->getPositionY() + 50);
    // One band for each title; paragraphs and bullets have none.
    EXPECT_EQ(childrenOf<LayerGradient>(p).size(), 2u);
}

// --- card tables ------------------------------------------------------------------------------------

TEST(HelpPanelCards, EnglishCardTableOnAHalfScaleScreen) {
    TableFixture t(Size(621, 1104));
    auto panel = panelFor(t, 0);
    HelpPanel* p = panel.get();
    const float s = 0.5f;
    // The first four columns are 258·s apart. The fifth is a mere 118·s from the fourth, as it
    // holds the second junk card of a row.
    const float col[5] = {219 * s, 477 * s, 735 * s, 993 * s, 1111 * s};

    Card* january = cardAt(p, 0x11, col[0]);
    ASSERT_NE(january, nullptr);
    // All heights are measured from January's row, so the test does not depend on how much text is
    // laid below the table.
    const float top = january->getPositionY();
    // Row centres from January down: 232·s apart (202 + 30), November's row one extra row (202·s) lower.
    auto rowY = [&](int month) {
        // March, for example, is 2 · 116 = 232 pixels below January at half scale. December is 11
        // · 116 + 101 = 1377 below, because the extra November row pushes it down.
        float y = top - float(month - 1) * 232 * s;
        if (month == 12) y -= 202 * s;
        return y;
    };
    // The high digit of the id is the month and selects the row, but the low digit does not select
    // the column: 0x11 is in column 0 while 0x21 is in column 1. 0xB2 is the one card off its
    // row's centre line, on the extra row under November.
    const struct {
        int id, column;
        float dy;
    } expected[] = {
        {0x11, 0, 0}, {0x12, 2, 0}, {0x13, 3, 0}, {0x14, 4, 0}, {0x21, 1, 0}, {0x22, 2, 0}, {0x23, 3, 0},
        {0x24, 4, 0}, {0x31, 0, 0}, {0x32, 2, 0}, {0x33, 3, 0}, {0x34, 4, 0}, {0x41, 1, 0}, {0x42, 2, 0},
        {0x43, 3, 0}, {0x44, 4, 0}, {0x51, 1, 0}, {0x52, 2, 0}, {0x53, 3, 0}, {0x54, 4, 0}, {0x61, 1, 0},
        {0x62, 2, 0}, {0x63, 3, 0}, {0x64, 4, 0}, {0x71, 1, 0}, {0x72, 2, 0}, {0x73, 3, 0}, {0x74, 4, 0},
        {0x81, 0, 0}, {0x82, 1, 0}, {0x83, 3, 0}, {0x84, 4, 0}, {0x91, 1, 0}, {0x92, 2, 0}, {0x93, 3, 0},
        {0x94, 4, 0}, {0xA1, 1, 0}, {0xA2, 2, 0}, {0xA3, 3, 0}, {0xA4, 4, 0}, {0xB1, 0, 0}, {0xB3, 3, 0},
        {0xB4, 4, 0}, {0xB2, 4, -202 * s}, {0xC1, 0, 0}, {0xC2, 1, 0}, {0xC3, 2, 0}, {0xC4, 3, 0},
    };
    std::set<Card*> tableCards;
    for (const auto& e : expected) {
        Card* c = cardAt(p, e.id, col[e.column]);
        ASSERT_NE(c, nullptr) << std::hex << e.id;
        EXPECT_NEAR(c->getPositionY(), rowY(e.id >> 4) + e.dy, 0.01f) << std::hex << e.id;
        EXPECT_FALSE(c->faceDown);
        tableCards.insert(c);
    }
    // Twelve months of four cards. An entry listed twice above would leave the set short of 48.
    EXPECT_EQ(tableCards.size(), 48u);

    // Month names 30·s above each row's centre at x = 10·s; column titles 292·s above January's centre.
    const char* months[] = {"JAN.", "FEB.", "MAR.", "APR.", "MAY", "JUN.", "JUL.", "AUG.", "SEP.", "OCT.", "NOV.",
                            "DEC."};
    for (int m = 1; m <= 12; ++m) {
        Label* name = labelWithText(p, months[m - 1]);
        ASSERT_NE(name, nullptr) << months[m - 1];
        // Labels hang from their top-left corner, so a y of 15 pixels above the row's centre is
        // the top edge of the name.
        expectNear(name->getPosition(), Vec2(10 * s, rowY(m) + 30 * s), months[m - 1]);
        EXPECT_FLOAT_EQ(name->getSystemFontSize(), 60 * s);
    }
    // Each title starts 59·s to the left of its column's card centre: 219 − 59 = 160, 477 − 59 =
    // 418, and so on. The fifth column has no title, since it continues the junk.
    const struct {
        const char* text;
        float x;
    } titles[] = {{"Bright", 160}, {"Animals", 418}, {"Ribbons", 676}, {"Junk", 934}};
    for (const auto& title : titles) {
        Label* l = labelWithText(p, title.text);
        ASSERT_NE(l, nullptr) << title.text;
        expectNear(l->getPosition(), Vec2(title.x * s, top + 292 * s), title.text);
    }
}

TEST(HelpPanelCards, ChineseAndJapaneseCardTablesUseTheirColumns) {
    TableFixture t;
    for (int language : {1, 2, 3}) {
        auto panel = panelFor(t, language);
        HelpPanel* p = panel.get();
        // One card from each of the five columns is checked. These pages space the first four
        // columns 238 apart, starting at 279, where the English page uses 258 and starts at 219.
        Card* january = cardAt(p, 0x11, 279);
        Card* augustAnimal = cardAt(p, 0x82, 517);
        Card* marchRibbon = cardAt(p, 0x32, 755);
        Card* decemberJunk = cardAt(p, 0xC4, 993);
        Card* novemberDouble = cardAt(p, 0xB2, 1111);
        ASSERT_TRUE(january && augustAnimal && marchRibbon && decemberJunk && novemberDouble) << language;
        EXPECT_FLOAT_EQ(marchRibbon->getPositionY(), january->getPositionY() - 2 * 232);
        EXPECT_FLOAT_EQ(novemberDouble->getPositionY(), january->getPositionY() - 10 * 232 - 202);
        // 434 is the ordinary row step of 232 plus the extra November row of 202, so December lies
        // eleven steps and one extra row below January.
        EXPECT_FLOAT_EQ(decemberJunk->getPositionY(), january->getPositionY() - 10 * 232 - 434);
        const std::string firstTitle = language == 3 ? "光札" : "光";
        Label* lights = labelWithText(p, firstTitle);
        ASSERT_NE(lights, nullptr);
        expectNear(lights->getPosition(), Vec2(220, january->getPositionY() + 292), "light column title");
    }
}

TEST(HelpPanelCards, EnglishCardGroupsSitOnThePageCentre) {
    TableFixture t;
    auto panel = panelFor(t, 0);
    HelpPanel* p = panel.get();
    // Integer division again: 1207 / 2 is 603. None of the card table's columns (219, 477, 735,
    // 993, 1111) has this x, so cardAt cannot return a table card in place of one from the centred
    // groups.
    const float centre = float(p->getScrollWidth() / 2);  // 603
    Card* birds[] = {cardAt(p, 0x21, centre - 118), cardAt(p, 0x41, centre), cardAt(p, 0x82, centre + 118)};
    for (Card* c : birds) ASSERT_NE(c, nullptr);
    EXPECT_FLOAT_EQ(birds[0]->getPositionY(), birds[1]->getPositionY());
    EXPECT_FLOAT_EQ(birds[2]->getPositionY(), birds[1]->getPositionY());
    // The caption 111·s below the cards' centre, its own height and gap further down.
    Label* godori = labelWithText(p, "Godori");
    ASSERT_NE(godori, nullptr);
    expectNear(godori->getPosition(), Vec2(centre, birds[1]->getPositionY() - 111), "Godori caption");
    EXPECT_FLOAT_EQ(godori->getSystemFontSize(), 45);

    // Ribbon sets: red on top, then clean, then grass, 202·s apart.
    Card* red = cardAt(p, 0x22, centre);
    Card* clean = cardAt(p, 0x92, centre);
    Card* grass = cardAt(p, 0x52, centre);
    ASSERT_TRUE(red && clean && grass);
    EXPECT_FLOAT_EQ(red->getPositionY() - clean->getPositionY(), 202);
    EXPECT_FLOAT_EQ(clean->getPositionY() - grass->getPositionY(), 202);

    // 177 is one and a half card steps of 118, the distance from the centre to either end of a row
    // of four.
    Card* novemberDouble = cardAt(p, 0xB2, centre - 177);
    Card* decemberDouble = cardAt(p, 0xC4, centre + 177);
    Card* cup = cardAt(p, 0x91, centre);
    ASSERT_TRUE(novemberDouble && decemberDouble && cup);
    EXPECT_FLOAT_EQ(novemberDouble->getPositionY(), decemberDouble->getPositionY());
    EXPECT_GT(novemberDouble->getPositionY(), cup->getPositionY());
}

TEST(HelpPanelCards, ChineseTenJunkRowHasTwoLinesOfCards) {
    TableFixture t;
    auto panel = panelFor(t, 1);
    HelpPanel* p = panel.get();
    // Nine cards make ten junk, because 0xB2 counts as two. The lower line runs from x = 670 to
    // 1024, and the upper line of five reaches 1142.
    const int lower[] = {0x13, 0x14, 0x23, 0x24}, upper[] = {0x33, 0x34, 0x43, 0x44, 0xB2};
    Card* first = cardAt(p, lower[0], 670);
    ASSERT_NE(first, nullptr);
    const float y = first->getPositionY();
    for (int k = 0; k < 4; ++k) {
        Card* c = cardAt(p, lower[k], 670 + 118.0f * float(k));
        ASSERT_NE(c, nullptr) << k;
        EXPECT_FLOAT_EQ(c->getPositionY(), y);
    }
    for (int k = 0; k < 5; ++k) {
        Card* c = cardAt(p, upper[k], 670 + 118.0f * float(k));
        ASSERT_NE(c, nullptr) << k;
        EXPECT_FLOAT_EQ(c->getPositionY(), y + 182);
    }
    // Its "（1例）" caption is centred under the four cards of the lower line, 111·s below their centre.
    Label* caption = nullptr;
    // The same caption stands under other examples on the page, so the text alone does not
    // identify it; its height does.
    for (Label* l : childrenOf<Label>(p))
        if (l->getString() == "（1例）" && std::fabs(l->getPositionY() - (y - 111)) < 0.01f) caption = l;
    ASSERT_NE(caption, nullptr);
    // The four lower cards span 3 · 118 = 354, and half of that is 177. The caption follows this
    // line and not the wider one above it.
    EXPECT_FLOAT_EQ(caption->getPositionX(), 670 + 177);
    EXPECT_FLOAT_EQ(caption->getSystemFontSize(), 40);
    // The name and description share a line 50·s above the upper cards' centre.
    Label* name = labelWithText(p, "十空\n1点");
    ASSERT_NE(name, nullptr);
    expectNear(name->getPosition(), Vec2(30, y + 182 + 50), "name");
}

// --- showing, scrolling and closing -------------------------------------------------------------------

TEST(HelpPanelShow, ALongPageOpensAtItsTopAndKeepsItsPlace) {
    TableFixture t;
    HelpPanel* p = t.desk->titleHelpPanel;
    ASSERT_NE(p, nullptr);
    const float sh = float(p->getScrollHeight());
    // The page must be taller than the view, otherwise the drag below would have no room to move
    // it.
    ASSERT_GT(p->curY, sh);
    EXPECT_EQ(p->scrollView->getContentSize(), Size(float(p->getScrollWidth()), p->curY));

    p->show();
    t.h.advance(0.3);
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(p->scrollView->isVisible());
    expectNear(p->scrollView->getContentOffset(), Vec2(0, sh - p->curY), "first showing");

    // Drag the page up by 400 pixels.
    const Vec2 start(621, 1104);
    t.h.touchBegan(start);
    // Dragging up raises the offset from its negative start towards 0, which brings lower parts of
    // the page into view.
    for (int i = 1; i <= 4; ++i) t.h.touchMoved(start + Vec2(0, 100.0f * float(i)));
    t.h.touchEnded(start + Vec2(0, 400));
    const Vec2 scrolled = p->scrollView->getContentOffset();
    EXPECT_NEAR(scrolled.y, sh - p->curY + 400, 0.5f);

    t.h.tap(screenPos(p->closeButton));
    t.h.advance(0.3);
    EXPECT_FALSE(p->isVisible());
    p->show();
    t.h.advance(0.3);
    // Showing the panel again does not refit the page: the reader returns to the place they left.
    // The jump to the top comes from laying out items, not from show().
    expectNear(p->scrollView->getContentOffset(), scrolled, "second showing");
}

TEST(HelpPanelShow, ShortPageDoesNotScroll) {
    TableFixture t;
    auto panel = panelFor(t, 0);
    HelpPanel* p = panel.get();
    clearPage(p);
    p->addText("Only line", 50, "Arial", Vec2(90, 30));
    EXPECT_EQ(p->scrollView->getContentSize(), Size(float(p->getScrollWidth()), float(p->getScrollHeight())));
    EXPECT_EQ(p->scrollView->getContentOffset(), Vec2(0, 0));
    // The lowest offset allowed is the view height less the content height. With both equal it is
    // 0, which leaves the page no range to move in.
    EXPECT_EQ(p->scrollView->minContainerOffset(), Vec2(0, 0));
}

TEST(HelpPanelShow, CloseButtonSlidesThePageOut) {
    TableFixture t;
    HelpPanel* p = t.desk->titleHelpPanel;
    ASSERT_NE(p, nullptr);
    const float W = 1242, H = 2208;
    p->show();
    // Touches are blocked from the moment show() is called, before the page has slid in.
    EXPECT_TRUE(p->touchListener->isSwallowTouches());
    t.h.advance(0.3);
    expectNear(p->content->getPosition(), Vec2(0, 0), "shown");
    expectNear(screenPos(p->closeButton), Vec2(W / 2 + 580, H / 2 + float(p->getScrollHeight() / 2) - 20),
               "close button on screen");

    t.h.tap(screenPos(p->closeButton));
    // The block is lifted by the tap itself, while the page is still visible. The table can be
    // played again without waiting for the slide to end.
    EXPECT_FALSE(p->touchListener->isSwallowTouches());
    t.h.advance(0.1);
    EXPECT_TRUE(p->isVisible());
    // The slide takes about 0.2 s, so after 0.1 s the page is close to half way, at −1104. Both
    // visibility flags drop when the slide ends, not when the button is tapped.
    EXPECT_NEAR(p->content->getPositionY(), -H / 2, 40);
    t.h.advance(0.12);
    EXPECT_FALSE(p->isVisible());
    EXPECT_FALSE(p->scrollView->isVisible());
    expectNear(p->content->getPosition(), Vec2(0, -H), "slid out");
}

TEST(HelpPanelShow, SecondTapDuringTheSlideOutEndsTheSame) {
    TableFixture t;
    HelpPanel* p = t.desk->titleHelpPanel;
    ASSERT_NE(p, nullptr);
    const float H = 2208;
    p->show();
    t.h.advance(0.3);
    t.h.tap(screenPos(p->closeButton));
    t.h.advance(0.1);
    ASSERT_TRUE(p->isVisible());
    // The position is worked out again here, because the button has moved with the page since the
    // first tap.
    t.h.tap(screenPos(p->closeButton));  // the button is half way down, still live
    t.h.advance(0.5);
    EXPECT_FALSE(p->isVisible());
    EXPECT_FALSE(p->scrollView->isVisible());
    EXPECT_FALSE(p->touchListener->isSwallowTouches());
    // The second tap must not add another screen height to the slide: the page still ends exactly
    // one height down. The wait of 0.5 s leaves time for a slide that starts afresh.
    expectNear(p->content->getPosition(), Vec2(0, -H), "slid out");
}

TEST(HelpPanelShow, ReopenedDuringTheSlideOutStaysOpen) {
    TableFixture t;
    HelpPanel* p = t.desk->titleHelpPanel;
    ASSERT_NE(p, nullptr);
    p->show();
    t.h.advance(0.3);
    t.h.tap(screenPos(p->closeButton));
    t.h.advance(0.1);
    p->show();
    // This waits well past the time when the interrupted slide would have ended. A hide left over
    // from the closing tap would take effect within it and fail the checks below.
    t.h.advance(0.5);
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(p->scrollView->isVisible());
    EXPECT_TRUE(p->touchListener->isSwallowTouches());
    expectNear(p->content->getPosition(), Vec2(0, 0), "shown again");
    // And it still closes.
    t.h.tap(screenPos(p->closeButton));
    t.h.advance(0.3);
    EXPECT_FALSE(p->isVisible());
}

TEST(HelpPanelShow, NoTapReachesTheTableWhileTheHelpIsUp) {
    TableFixture t;
    t.deal(stackedDeck({0x11, 0x21, 0x31, 0x41, 0x51, 0x61, 0x71, 0x81, 0x91, 0xA1}, {},
                       {0x12, 0x22, 0x32, 0x42, 0x52, 0x62, 0x72, 0x82}));
    ASSERT_TRUE(t.waitForHumanTurn());
    HelpPanel* p = t.desk->gameHelpPanel;
    ASSERT_NE(p, nullptr);
    Card* handCard = t.human()->hand.at(0);
    const std::size_t handSize = t.human()->hand.size();

    // Cleared so that the empty list checked below speaks for the taps made while the help is up,
    // and not for the sounds of the deal.
    t.h.sounds().clear();
    p->show();
    t.tapCard(handCard);  // at once, while the page is still sliding in
    t.h.advance(0.3);
    t.tapCard(handCard);
    // A card picture on the page does not react either.
    Card* pageCard = childrenOf<Card>(p).front();
    t.h.tap(screenPos(pageCard));
    t.h.advance(1.0);
    EXPECT_TRUE(t.sounds().empty());
    EXPECT_EQ(t.human()->hand.size(), handSize);
    // The human's turn must be left as it was, so that the same card can still be played once the
    // help is closed.
    EXPECT_TRUE(t.desk->handPlayable);
    EXPECT_EQ(t.desk->playedCard, nullptr);

    // Closing lets touches through at once, while the page is still sliding away.
    t.h.tap(screenPos(p->closeButton));
    // No time passes between the two taps, so the page still covers the table when this one lands.
    // It gets through because closing has already stopped the panel from swallowing touches.
    t.tapCard(handCard);
    EXPECT_EQ(t.human()->hand.size(), handSize - 1);
    EXPECT_EQ(t.desk->playedCard, handCard);
}
