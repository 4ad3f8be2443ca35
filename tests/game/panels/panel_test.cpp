// The panel base and the decision panels on the real table: where the slide-in panels come from and go
// to and how long they take, the revealed-cards display, the pictures by language, and which panels let
// touches through to the table.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/TableFixture.h"
#include "panels/GoStopPanel.h"
#include "panels/ScorePanel.h"
#include "panels/SelOnePanel.h"
#include "panels/ShowCardPanel.h"
#include "panels/UsePiPanel.h"

using engine::Size;
using engine::Vec2;

namespace {

// The pixel width comes from the shared texture cache, before any scaling, so callers multiply it
// by the screen scale themselves.
float textureWidth(const std::string& name) {
    return float(engine::Director::getInstance()->getTextureCache()->addImage(name)->getPixelsWide());
}

// A quiet deal: the human leads, May (0x51) lies nowhere on the desk and the first flip (0x64) matches
// nothing either, so playing 0x51 captures nothing and asks no question.
std::vector<int> quietDeck() {
    // The high hex digit is the month. The eight desk cards cover months 11, 12, 1, 2, 3 and 4, so
    // neither 0x51 nor the flipped 0x64 finds a partner, and the two do not match each other
    // either. Changing a desk card to month 5 or 6 would break the tests that count on an
    // uninterrupted play.
    return stackedDeck({0x11, 0x21, 0x31, 0x41, 0x51, 0x61, 0x71, 0x81, 0x91, 0xA1}, {},
                       {0xB1, 0xB2, 0xC1, 0xC2, 0x13, 0x23, 0x33, 0x43}, {0x64});
}

Card* handCard(Player* player, int code) { return findCard(player->hand, code); }

// Counts plays by seat 1, the human. The comparison adds 1 or 0, so the opponent's plays leave the
// total alone.
struct CountingObserver : GameObserver {
    int humanPlays = 0;
    void onCardPlayed(int player, Card*) override { humanPlays += player == 1; }
};

}  // namespace

TEST(PanelBase, ScaleFollowsTheScreenWidth) {
    TableFixture wide;
    EXPECT_FLOAT_EQ(wide.desk->goStopPanel->scale, 1.0f);
    // The scale is the width divided by 1242, so 1080 / 1242 gives 0.8696. The default fixture is
    // 1242 wide and therefore gives exactly 1.
    TableFixture narrow(Size(1080, 1920));
    EXPECT_NEAR(narrow.desk->goStopPanel->scale, 0.8696f, 1e-4);
}

TEST(PanelBase, EveryPanelStartsHiddenTransparentAndNotSwallowing) {
    TableFixture t;
    Panel* panels[] = {t.desk->outChoicePanel, t.desk->openChoicePanel, t.desk->showCardPanel,
                       t.desk->usePiPanel,     t.desk->goStopPanel,     t.desk->scorePanel};
    for (Panel* p : panels) {
        // Asserting stops the test here, since the checks below dereference the pointer.
        ASSERT_NE(p, nullptr);
        EXPECT_FALSE(p->isVisible());
        EXPECT_EQ(p->getOpacity(), 0);
        EXPECT_FALSE(p->touchListener->isSwallowTouches());
        EXPECT_EQ(p->getLocalZOrder(), 300);
        // The two containers run in parallel, one touched flag for one menu, so a panel that adds
        // a menu must add a flag too.
        EXPECT_EQ(p->menus.size(), p->menuTouched.size());
    }
    EXPECT_EQ(t.desk->goStopPanel->menus.size(), 1u);
    EXPECT_EQ(t.desk->usePiPanel->menus.size(), 1u);
    EXPECT_EQ(t.desk->scorePanel->menus.size(), 1u);
    // Both choice panels are of the same class, and this flag is what tells them apart.
    EXPECT_TRUE(t.desk->outChoicePanel->forOutCard);
    EXPECT_FALSE(t.desk->openChoicePanel->forOutCard);
}

// --- slide-in panels ---

struct SlideCase {
    const char* name;
    std::function<Panel*(GameDesk*)> panel;
    std::function<void(GameDesk*)> show, unshow;
    const char* picture;  // English picture
};
// Without this, gtest would describe a failing parameter by dumping the bytes of its function
// objects.
void PrintTo(const SlideCase& c, std::ostream* os) { *os << c.name; }

class SlideInPanels : public ::testing::TestWithParam<std::tuple<SlideCase, Size>> {};

TEST_P(SlideInPanels, SlideInFromTheRightAndBackOutIn035Seconds) {
    auto [c, frame] = GetParam();
    TableFixture t(frame);
    Panel* p = c.panel(t.desk);
    const float s = frame.width / 1242.0f;
    const float w = textureWidth(c.picture) * s;
    // The content's position is the centre of the picture. Outside, the left edge lies 10 scaled
    // units beyond the right screen border; inside, the right edge lies 10 scaled units before it.
    // The height stays at 600 scaled units, so the slide is purely horizontal.
    const Vec2 outside(frame.width + w / 2 + 10 * s, 600 * s), inside(frame.width - w / 2 - 10 * s, 600 * s);

    c.show(t.desk);
    // No time has passed yet: show itself must place the content outside and make it transparent,
    // or the first drawn frame would flash it at its old place.
    EXPECT_TRUE(p->isVisible());
    EXPECT_EQ(p->content->getOpacity(), 0);
    EXPECT_FLOAT_EQ(p->content->getPositionX(), outside.x);
    EXPECT_FLOAT_EQ(p->content->getPositionY(), outside.y);

    // 0.15 of 0.35 s is about 43 percent of the way, near opacity 109 if the fade is even. The
    // wide bounds only require that the move and the fade run together and that neither has
    // finished.
    t.h.advance(0.15);
    EXPECT_GT(p->content->getPositionX(), inside.x + 1);
    EXPECT_LT(p->content->getPositionX(), outside.x - 1);
    EXPECT_GT(p->content->getOpacity(), 60);
    EXPECT_LT(p->content->getOpacity(), 200);

    t.h.advance(0.2);  // 0.35 s
    EXPECT_FLOAT_EQ(p->content->getPositionX(), inside.x);
    EXPECT_FLOAT_EQ(p->content->getPositionY(), inside.y);
    EXPECT_EQ(p->content->getOpacity(), 255);
    // A check with a literal number, independent of the formula above: at scale 1 the right edge
    // of the picture stops at 1242 - 10 = 1232. At the narrower width the literal does not apply.
    if (frame.width == 1242) {
        EXPECT_FLOAT_EQ(p->content->getPositionX() + w / 2, 1232.0f);
    }

    c.unshow(t.desk);
    t.h.advance(0.35);
    EXPECT_FLOAT_EQ(p->content->getPositionX(), outside.x);
    EXPECT_EQ(p->content->getOpacity(), 0);
    EXPECT_TRUE(p->isVisible());  // dismissed, not hidden
    EXPECT_FALSE(p->touchListener->isSwallowTouches());

    // Shown again: the same slide from the same place.
    c.show(t.desk);
    EXPECT_FLOAT_EQ(p->content->getPositionX(), outside.x);
    t.h.advance(0.35);
    EXPECT_FLOAT_EQ(p->content->getPositionX(), inside.x);
}

// The lambdas capture nothing and take the desk as an argument, so the same entries serve a fresh
// table in every test. The picture name is used only to look up the width from which the end
// points are computed.
const SlideCase kSlideCases[] = {
    {"GoStop", [](GameDesk* d) -> Panel* { return d->goStopPanel; }, [](GameDesk* d) { d->goStopPanel->show(); },
     [](GameDesk* d) { d->goStopPanel->unshow(); }, "gostop.png"},
    {"UsePi", [](GameDesk* d) -> Panel* { return d->usePiPanel; }, [](GameDesk* d) { d->usePiPanel->show(); },
     [](GameDesk* d) { d->usePiPanel->unshow(); }, "dhk_03.png"},
    {"OutChoice", [](GameDesk* d) -> Panel* { return d->outChoicePanel; },
     [](GameDesk* d) { d->outChoicePanel->show(); }, [](GameDesk* d) { d->outChoicePanel->unshow(); }, "sel_one.png"},
    {"OpenChoice", [](GameDesk* d) -> Panel* { return d->openChoicePanel; },
     [](GameDesk* d) { d->openChoicePanel->show(); }, [](GameDesk* d) { d->openChoicePanel->unshow(); },
     "sel_one.png"},
};

// Four panels times two screen sizes make eight tests.
INSTANTIATE_TEST_SUITE_P(AllSlideIns, SlideInPanels,
                         ::testing::Combine(::testing::ValuesIn(kSlideCases),
                                            ::testing::Values(Size(1242, 2208), Size(1080, 1920))),
                         [](const auto& info) {
                             // Gives names such as GoStop_1242. Names within a suite must be
                             // unique and hold only letters, digits and underscores, so two sizes
                             // with equal widths would clash.
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::to_string(int(std::get<1>(info.param).width));
                         });

// The parameterized tests register under the AllSlideIns/ prefix, so this plain suite can carry
// the same name without mixing fixtures.
TEST(SlideInPanels, ChoiceCardsSitBesideEachOtherOnThePicture) {
    TableFixture t(Size(1080, 1920));
    SelOnePanel* p = t.desk->outChoicePanel;
    const float s = 1080 / 1242.0f;
    // Offsets are measured from the centre of the picture and shrink with the screen: 150 * 0.8696
    // is about 130.4.
    EXPECT_FLOAT_EQ(p->leftCard->getPositionX(), -150 * s);
    EXPECT_FLOAT_EQ(p->rightCard->getPositionX(), 150 * s);
    EXPECT_FLOAT_EQ(p->leftCard->getPositionY(), -37 * s);
    // The back link connects a card to the panel it belongs to; having the content as parent makes
    // the cards travel with the picture.
    EXPECT_EQ(p->leftCard->choicePanel, p);
    EXPECT_EQ(p->rightCard->choicePanel, p);
    EXPECT_EQ(p->leftCard->getParent(), p->content);
    EXPECT_FLOAT_EQ(p->picture->getScale(), s);
}

TEST(SlideInPanels, ButtonsSitBelowThePictureCentre) {
    TableFixture t;
    // The default fixture has scale 1, so the offsets can be compared as plain numbers. They are
    // relative to the picture's centre, with negative y below it.
    EXPECT_EQ(t.desk->goStopPanel->goButton->getPosition(), Vec2(-150, -75));
    EXPECT_EQ(t.desk->goStopPanel->stopButton->getPosition(), Vec2(150, -75));
    EXPECT_EQ(t.desk->usePiPanel->yesButton->getPosition(), Vec2(-150, -81));
    EXPECT_EQ(t.desk->usePiPanel->noButton->getPosition(), Vec2(150, -81));
    EXPECT_EQ(t.desk->goStopPanel->goButton->getNormalImage()->getTexture()->getName(), "btn_go_off.png");
    EXPECT_EQ(t.desk->goStopPanel->goButton->getSelectedImage()->getTexture()->getName(), "btn_go_on.png");
    EXPECT_EQ(t.desk->usePiPanel->noButton->getSelectedImage()->getTexture()->getName(), "no_btn_on.png");
}

// --- revealed cards ---

TEST(ShowCardPanelTest, FirstShowIsOpaqueAtOnceLaterShowsFadeIn) {
    TableFixture t;
    ShowCardPanel* p = t.desk->showCardPanel;
    // Half of 1242 by 2208: this panel sits in the middle of the screen and, unlike the decision
    // panels, does not slide.
    EXPECT_EQ(p->content->getPosition(), Vec2(621, 1104));

    p->show();
    EXPECT_TRUE(p->isVisible());
    t.h.advance(0.1);
    EXPECT_EQ(p->content->getOpacity(), 255);  // the content starts opaque: the fade-in changes nothing
    t.h.advance(1.7);                           // 1.8 s: still held
    EXPECT_EQ(p->content->getOpacity(), 255);
    t.h.advance(0.2);  // 2.0 s: fading out
    EXPECT_LT(p->content->getOpacity(), 255);
    EXPECT_GT(p->content->getOpacity(), 0);
    t.h.advance(0.25);  // past 2.2 s
    EXPECT_EQ(p->content->getOpacity(), 0);
    EXPECT_TRUE(p->isVisible());

    // The first display ended at opacity 0, so this time the fade-in has something to do: partly
    // visible at 0.1 s and fully opaque by 0.35 s.
    p->show();
    t.h.advance(0.1);
    EXPECT_GT(p->content->getOpacity(), 0);
    EXPECT_LT(p->content->getOpacity(), 120);
    t.h.advance(0.25);
    EXPECT_EQ(p->content->getOpacity(), 255);
}

TEST(ShowCardPanelTest, ThreeAndFourCardLayouts) {
    TableFixture t;
    ShowCardPanel* p = t.desk->showCardPanel;
    auto xs = [&] {
        std::vector<float> v;
        for (Card* c : p->revealedCards) v.push_back(c->getPositionX());
        return v;
    };
    // The fourth card has not been placed yet and still has x 0, on top of the second one. Only
    // its visibility keeps it out of the three-card display.
    EXPECT_EQ(xs(), (std::vector<float>{-200, 0, 200, 0}));

    // Four cards stand 118 apart and symmetrical about the centre: -177, -59, 59, 177.
    p->setMode(4);
    EXPECT_EQ(xs(), (std::vector<float>{-177, -59, 59, 177}));
    EXPECT_TRUE(p->revealedCards[3]->isVisible());
    p->setMode(3);
    // Going back to three moves only the first three cards. The fourth keeps 177 and is hidden
    // instead, so its position says nothing about the mode.
    EXPECT_EQ(xs(), (std::vector<float>{-200, 0, 200, 177}));
    EXPECT_FALSE(p->revealedCards[3]->isVisible());
    p->setMode(4);
    EXPECT_TRUE(p->revealedCards[3]->isVisible());
    p->setMode(7);  // nothing changes
    EXPECT_EQ(xs(), (std::vector<float>{-177, -59, 59, 177}));
    for (Card* c : p->revealedCards) {
        // These cards only display: they have no owner and no choice panel, in contrast to the
        // cards on the choice panels.
        EXPECT_EQ(c->owner, nullptr);
        EXPECT_EQ(c->choicePanel, nullptr);
    }
}

TEST(ShowCardPanelTest, AShownSecondDisplayGetsItsFullTime) {
    TableFixture t;
    ShowCardPanel* p = t.desk->showCardPanel;
    p->show();
    t.h.advance(1.5);
    p->show();  // a second display while the first is still up
    // This is 3.0 s after the first show, whose fade-out would have ended by about 2.2 s. Full
    // opacity here means the second show replaced the running sequence instead of letting it
    // finish.
    t.h.advance(1.5);
    EXPECT_EQ(p->content->getOpacity(), 255);
}

// --- pictures by language ---

struct LanguagePictures {
    engine::LanguageType device;
    const char *selOne, *usePi;
};

class DecisionPanelPictures : public ::testing::TestWithParam<LanguagePictures> {};

// The language is given to the fixture because the pictures are checked right after construction,
// without any show. The go/stop and revealed-cards pictures are the same in every language.
TEST_P(DecisionPanelPictures, PicturesFollowTheInterfaceLanguage) {
    const auto& c = GetParam();
    TableFixture t(Size(1242, 2208), 1, c.device);
    EXPECT_EQ(t.desk->outChoicePanel->picture->getTexture()->getName(), c.selOne);
    EXPECT_EQ(t.desk->openChoicePanel->picture->getTexture()->getName(), c.selOne);
    EXPECT_EQ(t.desk->usePiPanel->picture->getTexture()->getName(), c.usePi);
    EXPECT_EQ(t.desk->goStopPanel->picture->getTexture()->getName(), "gostop.png");
    EXPECT_EQ(t.desk->showCardPanel->picture->getTexture()->getName(), "show_card.png");
}

// Fallback works picture by picture, not by language: Japanese has its own September picture but
// uses the English choice picture, and Korean uses the English one for both.
INSTANTIATE_TEST_SUITE_P(
    Languages, DecisionPanelPictures,
    ::testing::Values(LanguagePictures{engine::LanguageType::ENGLISH, "sel_one.png", "dhk_03.png"},
                      LanguagePictures{engine::LanguageType::CHINESE, "sel_one_cn.png", "dhk_03_cn.png"},
                      LanguagePictures{engine::LanguageType::CHINESE_TRADITIONAL, "sel_one_cnt.png", "dhk_03_cnt.png"},
                      LanguagePictures{engine::LanguageType::JAPANESE, "sel_one.png", "dhk_03_jp.png"},
                      LanguagePictures{engine::LanguageType::KOREAN, "sel_one.png", "dhk_03.png"}));

// --- touches and the table underneath ---

// While a panel that does not swallow is up, a tap on a hand card still plays it; while the result
// panel is up it does not, and right after its dismissal it does again (its content still fading).
TEST(PanelTouches, OnlyTheResultPanelKeepsTouchesFromTheTable) {
    struct Case {
        const char* name;
        std::function<void(GameDesk*)> show, unshow;
        bool blocks;
    };
    // The revealed-cards entry needs no dismissal: a case that does not block leaves the loop body
    // before unshow is called.
    const Case cases[] = {
        {"go/stop", [](GameDesk* d) { d->goStopPanel->show(); }, [](GameDesk* d) { d->goStopPanel->unshow(); }, false},
        {"september", [](GameDesk* d) { d->usePiPanel->show(); }, [](GameDesk* d) { d->usePiPanel->unshow(); }, false},
        {"choice", [](GameDesk* d) { d->openChoicePanel->show(); }, [](GameDesk* d) { d->openChoicePanel->unshow(); },
         false},
        {"revealed", [](GameDesk* d) { d->showCardPanel->show(); }, [](GameDesk*) {}, false},
        {"result", [](GameDesk* d) { d->scorePanel->show(); }, [](GameDesk* d) { d->scorePanel->unshow(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh table for each case, because a successful tap takes 0x51 out of the hand and
        // moves the deal on.
        TableFixture t;
        CountingObserver seen;
        t.desk->setObserver(&seen);
        t.deal(quietDeck());
        // The tap must fall in the human's turn. Otherwise a count of zero could come from the
        // turn order and not from the panel.
        ASSERT_TRUE(t.waitForHumanTurn());
        c.show(t.desk);
        // Longer than the 0.35 s slide, so the panel is at rest when the card is tapped.
        t.h.advance(0.4);
        Card* card = handCard(t.human(), 0x51);
        ASSERT_NE(card, nullptr);
        t.tapCard(card);
        if (!c.blocks) {
            EXPECT_EQ(seen.humanPlays, 1);
            continue;
        }
        EXPECT_EQ(seen.humanPlays, 0);
        EXPECT_TRUE(t.human()->hand.contains(card));
        c.unshow(t.desk);
        // No time passes between unshow and this tap, so swallowing must end at once and not with
        // the fade. A count of exactly 1 also shows that the blocked tap was not kept and
        // replayed.
        t.tapCard(card);
        EXPECT_EQ(seen.humanPlays, 1);
        t.desk->setObserver(nullptr);
    }
}

TEST(PanelTouches, SwallowingIsSwitchedOnlyByTheResultPanel) {
    TableFixture t;
    // Four panels are up together, so the flags are also checked with other panels showing.
    t.desk->goStopPanel->show();
    t.desk->usePiPanel->show();
    t.desk->outChoicePanel->show();
    t.desk->showCardPanel->show();
    EXPECT_FALSE(t.desk->goStopPanel->touchListener->isSwallowTouches());
    EXPECT_FALSE(t.desk->usePiPanel->touchListener->isSwallowTouches());
    EXPECT_FALSE(t.desk->outChoicePanel->touchListener->isSwallowTouches());
    EXPECT_FALSE(t.desk->showCardPanel->touchListener->isSwallowTouches());
    t.desk->scorePanel->show();
    EXPECT_TRUE(t.desk->scorePanel->touchListener->isSwallowTouches());
    t.desk->scorePanel->unshow();
    EXPECT_FALSE(t.desk->scorePanel->touchListener->isSwallowTouches());
}

// The base slide-up (the rules help's): swallowing from show to unshow, 0.2 s each way.
TEST(PanelBase, BaseShowSlidesUpFromBelowTheScreen) {
    TableFixture t;
    Panel* p = t.desk->goStopPanel;  // any panel: the base operations act on the content alone
    // The qualified call bypasses the go/stop panel's own show, which would slide in from the
    // right without swallowing.
    p->Panel::show();
    EXPECT_TRUE(p->touchListener->isSwallowTouches());
    EXPECT_TRUE(p->isVisible());
    // One full screen height below the resting place, so nothing of the content is visible at the
    // start.
    EXPECT_EQ(p->content->getPosition(), Vec2(0, -2208));
    t.h.advance(0.2);
    EXPECT_EQ(p->content->getPosition(), Vec2(0, 0));
    p->Panel::unshow();
    EXPECT_FALSE(p->touchListener->isSwallowTouches());
    t.h.advance(0.2);
    EXPECT_EQ(p->content->getPosition(), Vec2(0, -2208));
    EXPECT_TRUE(p->isVisible());
}
