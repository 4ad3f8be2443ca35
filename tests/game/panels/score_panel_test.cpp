// The result panel: its lines for the payment's cases in every interface language, the reveal, the
// pictures by language, and its two buttons in real deals (including a dismissed panel's buttons
// staying dead during the next deal).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/TableFixture.h"
#include "panels/ScorePanel.h"

using engine::Size;
using engine::Vec2;

namespace {

// The values index the rows of kTitles, so the order here and the order there must change
// together.
enum Line { Score, Generalissimo, Go, Bomb, Shaking, GoBak, GuangBak, PiBak, MeoungDda, Total };

// The line titles per "language" value 0..3 (4 and anything else read as 0).
const char* const kTitles[10][4] = {
    {"Score:", "分数:", "分數:", "スコア:"},
    {"Generalissimo:", "总统:", "總統:", "総統:"},
    {"Go:", "Go:", "Go:", "Go:"},
    {"Bomb:", "炸弹:", "炸彈:", "ポクタン:"},
    {"Shaking:", "摇一摇:", "搖一搖:", "フンドゥルギ:"},
    {"Go-bak:", "Go倍:", "Go倍:", "Go-bak:"},
    {"Guang-bak:", "缺“光”", "缺“光”", "光の欠如:"},
    {"Pi-bak:", "缺“空”:", "缺“空”:", "カスの欠如:"},
    {"Meoung-dda:", "缺“种”:", "缺“種”:", "種の欠如:"},
    {"Total:", "总计:", "總計:", "トータル:"},
};

// The defaults describe a plain human win with 7 points and no doubles. Cases override fields with
// designated initializers, which C++ requires in declaration order, so reordering the members
// breaks the case list.
struct Result {
    bool humanWon = true, fourOfMonth = false;
    int base = 7, doubles = 0;
    int go = 0, bombs = 0, shakes = 0;
    bool goBak = false, guangBak = false, piBak = false, meoungDda = false;
    bool capped = false;  // the table cut the payment to what the totals hold
    int paid = 0;
};

struct ExpectedLine {
    Line line;
    std::string value;
    // Rows count from 1, and the total leaves one row free above it: after a single score line in
    // row 1 it stands in row 3.
    int number;  // lineCount at which it stands
};

struct LinesCase {
    const char* name;
    Result result;
    std::vector<ExpectedLine> lines;
};

// Writes the outcome straight into the desk and the players, without playing a deal, so even
// combinations that are hard to reach can be shown. Seat 1 is the human and seat 0 the opponent.
// Every field is overwritten, so a second call leaves nothing of the first.
void setResult(GameDesk* desk, const Result& r) {
    desk->humanWon = r.humanWon;
    desk->fourOfMonthEnd = r.fourOfMonth;
    desk->baseScore = r.base;
    desk->doubleCount = r.doubles;
    desk->goBak = r.goBak;
    desk->guangBak = r.guangBak;
    desk->piBak = r.piBak;
    desk->meoungDda = r.meoungDda;
    desk->paymentCapped = r.capped;
    desk->paidAmount = r.paid;
    Player* winner = desk->players.at(r.humanWon ? 1 : 0);
    Player* loser = desk->players.at(r.humanWon ? 0 : 1);
    winner->goCount = r.go;
    winner->bombCount = r.bombs;
    winner->shakeCount = r.shakes;
    // The loser's counters must not show.
    loser->goCount = 5;
    loser->bombCount = 1;
    loser->shakeCount = 1;
}

// The total is base * 10 * 2^doubles, negative on a loss: 12 points with two doubles give 12 * 10
// * 4 = 480. With one or two goes the score line shows the base less the goes (8 - 1 = 7); from
// three on it shows the full base, and the Go line adds its factor. A bomb line suppresses the
// shaking line. The total follows the double count, not the factors listed: the last case is 9 *
// 10 * 16 = 1440. With 60 doubles the product exceeds 64 bits, so the capped case shows the paid
// amount.
const LinesCase kLinesCases[] = {
    {"PlainWin", {}, {{Score, "7", 1}, {Total, "70", 3}}},
    {"PlainLoss", {.humanWon = false}, {{Score, "7", 1}, {Total, "-70", 3}}},
    {"OneGo", {.base = 8, .go = 1}, {{Score, "7", 1}, {Go, "1", 2}, {Total, "80", 4}}},
    {"TwoGo", {.base = 9, .go = 2}, {{Score, "7", 1}, {Go, "2", 2}, {Total, "90", 4}}},
    {"ThreeGo", {.base = 10, .doubles = 1, .go = 3}, {{Score, "10", 1}, {Go, "3(x2)", 2}, {Total, "200", 4}}},
    {"FourGo", {.base = 12, .doubles = 2, .go = 4}, {{Score, "12", 1}, {Go, "4(x4)", 2}, {Total, "480", 4}}},
    {"BombAndShake", {.doubles = 2, .bombs = 1, .shakes = 1}, {{Score, "7", 1}, {Bomb, "x2", 2}, {Total, "280", 4}}},
    {"TwoShakes", {.doubles = 2, .shakes = 2}, {{Score, "7", 1}, {Shaking, "x4", 2}, {Total, "280", 4}}},
    {"FourOfAMonth", {.fourOfMonth = true, .base = 5}, {{Generalissimo, "5", 1}, {Total, "50", 3}}},
    {"EveryPenalty",
     {.humanWon = false, .base = 10, .doubles = 4, .goBak = true, .guangBak = true, .piBak = true, .meoungDda = true},
     {{Score, "10", 1},
      {GoBak, "x2", 2},
      {GuangBak, "x2", 3},
      {PiBak, "x2", 4},
      {MeoungDda, "x2", 5},
      {Total, "-1600", 7}}},
    // A payment the totals could not hold shows what really moved, never a wrapped-around number.
    {"CappedPayment", {.humanWon = false, .base = 10, .doubles = 60, .capped = true, .paid = 2147383647},
     {{Score, "10", 1}, {Total, "-2147383647", 3}}},
    {"Everything",
     {.base = 9, .doubles = 4, .go = 3, .bombs = 2, .shakes = 1, .goBak = true, .piBak = true},
     {{Score, "9", 1}, {Go, "3(x2)", 2}, {Bomb, "x4", 3}, {GoBak, "x2", 4}, {PiBak, "x2", 5}, {Total, "1440", 7}}},
};

}  // namespace

class ScorePanelLines : public ::testing::TestWithParam<LinesCase> {};

TEST_P(ScorePanelLines, LinesInEveryLanguage) {
    const LinesCase& c = GetParam();
    TableFixture t(Size(1080, 1920));
    const float s = 1080 / 1242.0f;
    ScorePanel* p = t.desk->scorePanel;
    setResult(t.desk, c.result);
    // The same panel is shown six times without being dismissed, so lines left over from the
    // previous language would fail the size check. 4 and 9 stand for values outside the known
    // range.
    for (int language : {0, 1, 2, 3, 4, 9}) {
        SCOPED_TRACE("language " + std::to_string(language));
        // Read at every show: no relaunch needed.
        engine::Application::getInstance()->getSettings()->setIntegerForKey("language", language);
        p->show();
        // Labels come in pairs, title then value. Asserting the size keeps the indexed reads below
        // within the list.
        ASSERT_EQ(p->labels.size(), 2 * c.lines.size());
        for (std::size_t i = 0; i < c.lines.size(); ++i) {
            const ExpectedLine& e = c.lines[i];
            engine::Label* title = p->labels.at(2 * i);
            engine::Label* value = p->labels.at(2 * i + 1);
            int column = language >= 1 && language <= 3 ? language : 0;
            EXPECT_EQ(title->getString(), kTitles[e.line][column]);
            EXPECT_EQ(value->getString(), e.value);
            // Rows are 60 scaled units apart, counted down from 225 above the middle of the 1920
            // high screen. Row 1 is at 960 + 165 * 0.8696, about 1103.5.
            const float y = 960 + 225 * s - float(e.number) * 60 * s;
            EXPECT_FLOAT_EQ(title->getPositionY(), y);
            EXPECT_FLOAT_EQ(value->getPositionY(), y);
            EXPECT_FLOAT_EQ(title->getPositionX(), 540 - 360 * s);
            EXPECT_FLOAT_EQ(value->getPositionX(), 540 + 125 * s);
        }
        // The counter ends on the total's row, so it includes the free row and is larger than the
        // number of lines shown.
        EXPECT_EQ(p->lineCount, c.lines.back().number);
        EXPECT_EQ(p->winPicture->isVisible(), c.result.humanWon);
        EXPECT_EQ(p->losePicture->isVisible(), !c.result.humanWon);
    }
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, ScorePanelLines, ::testing::ValuesIn(kLinesCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScorePanelShow, LabelsAreBlackArialLeftAnchoredAndRebuiltEachShow) {
    TableFixture t;
    ScorePanel* p = t.desk->scorePanel;
    setResult(t.desk, {});
    p->show();
    // The references keep the old labels alive after the panel drops them; without them the checks
    // at the end could read freed objects.
    std::vector<engine::RefPtr<engine::Label>> first;  // kept alive to see where they went
    for (engine::Label* l : p->labels) first.emplace_back(l);
    ASSERT_EQ(first.size(), 4u);
    for (engine::Label* l : first) {
        EXPECT_EQ(l->getSystemFontName(), "Arial");
        EXPECT_FLOAT_EQ(l->getSystemFontSize(), 62);
        EXPECT_EQ(l->getTextColor(), engine::Color4B(0, 0, 0, 255));
        EXPECT_EQ(l->getAnchorPoint(), Vec2(0, 0.5f));
        EXPECT_EQ(l->getParent(), p->content);
    }
    // Taken after the first show, with its four labels included. The second result has one more
    // line, so exactly two more children means the old labels left the content; merely adding six
    // would give children + 6.
    const std::size_t children = p->content->getChildrenCount();
    setResult(t.desk, {.base = 9, .go = 2});
    p->show();
    EXPECT_EQ(p->labels.size(), 6u);
    EXPECT_EQ(p->content->getChildrenCount(), children + 2);
    for (engine::Label* l : first) {
        EXPECT_FALSE(p->labels.contains(l));
        EXPECT_EQ(l->getParent(), nullptr);
    }
}

TEST(ScorePanelShow, ContentGrowsInAndLinesAppearOneAfterAnother) {
    TableFixture t;
    ScorePanel* p = t.desk->scorePanel;
    setResult(t.desk, {});
    p->show();
    EXPECT_TRUE(p->isVisible());
    EXPECT_TRUE(p->touchListener->isSwallowTouches());
    // The state before any time passes: show resets the content to transparent and slightly small,
    // whatever an earlier display left behind.
    EXPECT_EQ(p->content->getOpacity(), 0);
    EXPECT_FLOAT_EQ(p->content->getScale(), 0.9f);
    EXPECT_EQ(p->playAgainButton->getOpacity(), 0);
    // The button is enabled from the start and only its opacity is delayed.
    EXPECT_TRUE(p->playAgainButton->isEnabled());
    for (engine::Label* l : p->labels) EXPECT_EQ(l->getOpacity(), 0);

    // Returns the opacities of a line's title and value together, because both must appear in the
    // same step.
    auto lineOpacity = [&](int line) {
        return std::pair(p->labels.at(2 * line)->getOpacity(), p->labels.at(2 * line + 1)->getOpacity());
    };
    // A single frame is enough for the first line: it has no delay, while the next one waits 0.35
    // s.
    t.h.advance(1.0 / 60);
    // The extra parentheses keep the comma in the template arguments from splitting the macro's
    // arguments.
    EXPECT_EQ(lineOpacity(0), (std::pair<uint8_t, uint8_t>(255, 255)));
    EXPECT_EQ(lineOpacity(1), (std::pair<uint8_t, uint8_t>(0, 0)));
    t.h.advance(0.2);
    EXPECT_EQ(p->content->getOpacity(), 255);
    EXPECT_FLOAT_EQ(p->content->getScale(), 1.0f);
    // With the frame above this makes about 0.317 s, just before the 0.35 s step; the next advance
    // reaches about 0.367 s, just after it. The play-again button is bracketed the same way around
    // 0.70 s. A deal with more lines would show it later.
    t.h.advance(0.1);  // 0.32 s
    EXPECT_EQ(lineOpacity(1), (std::pair<uint8_t, uint8_t>(0, 0)));
    t.h.advance(0.05);  // 0.37 s
    EXPECT_EQ(lineOpacity(1), (std::pair<uint8_t, uint8_t>(255, 255)));
    t.h.advance(0.3);  // 0.67 s
    EXPECT_EQ(p->playAgainButton->getOpacity(), 0);
    t.h.advance(0.05);  // 0.72 s: 0.35 s after the last of the two lines
    EXPECT_EQ(p->playAgainButton->getOpacity(), 255);
}

TEST(ScorePanelShow, LayoutOfPicturesAndButtons) {
    TableFixture t;
    ScorePanel* p = t.desk->scorePanel;
    EXPECT_EQ(p->picture->getPosition(), Vec2(621, 1104));
    EXPECT_EQ(p->picture->getTexture()->getName(), "score_panel_blue.png");
    // The menu sits at the screen centre and its buttons are placed relative to it: the close
    // button at (431, 556) is at (1052, 1660) on the screen.
    EXPECT_EQ(p->menu->getPosition(), Vec2(621, 1104));
    EXPECT_EQ(p->playAgainButton->getPosition(), Vec2(0, -398));
    EXPECT_EQ(p->closeButton->getPosition(), Vec2(431, 556));
    EXPECT_EQ(p->closeButton->getNormalImage()->getTexture()->getName(), "btn_close.png");
    EXPECT_EQ(p->closeButton->getSelectedImage()->getTexture()->getName(), "btn_close.png");
    EXPECT_EQ(p->winPicture->getPosition(), Vec2(621, 1440));
    EXPECT_EQ(p->losePicture->getPosition(), Vec2(621, 1440));
    // Until the first show there is no result, so neither picture may be seen. They share one
    // position, and show makes exactly one of them visible.
    EXPECT_FALSE(p->winPicture->isVisible());
    EXPECT_FALSE(p->losePicture->isVisible());
}

struct ResultPictures {
    engine::LanguageType device;
    const char *againOff, *againOn, *win, *lose;
};

class ScorePanelPictures : public ::testing::TestWithParam<ResultPictures> {};

// Checked right after construction, with no result set and no show, so the pictures must already
// be chosen when the panel is built. The line titles differ in this: they are read again at each
// show.
TEST_P(ScorePanelPictures, ChosenOnceByLanguage) {
    const auto& c = GetParam();
    TableFixture t(Size(1242, 2208), 1, c.device);
    ScorePanel* p = t.desk->scorePanel;
    EXPECT_EQ(p->playAgainButton->getNormalImage()->getTexture()->getName(), c.againOff);
    EXPECT_EQ(p->playAgainButton->getSelectedImage()->getTexture()->getName(), c.againOn);
    EXPECT_EQ(p->winPicture->getTexture()->getName(), c.win);
    EXPECT_EQ(p->losePicture->getTexture()->getName(), c.lose);
}

// Traditional Chinese shares the simplified win picture but has its own lose picture and buttons,
// so the names cannot be built from a single suffix per language. Korean uses the English set.
INSTANTIATE_TEST_SUITE_P(
    Languages, ScorePanelPictures,
    ::testing::Values(
        ResultPictures{engine::LanguageType::ENGLISH, "btn_again_off.png", "btn_again_on.png", "win.png", "lose.png"},
        ResultPictures{engine::LanguageType::CHINESE, "btn_again_off_cn.png", "btn_again_on_cn.png", "win_cn.png",
                       "lose_cn.png"},
        ResultPictures{engine::LanguageType::CHINESE_TRADITIONAL, "btn_again_off_cnt.png", "btn_again_on_cnt.png",
                       "win_cn.png", "lose_cnt.png"},
        ResultPictures{engine::LanguageType::JAPANESE, "btn_again_off_jp.png", "btn_again_on_jp.png", "win_jp.png",
                       "lose_jp.png"},
        ResultPictures{engine::LanguageType::KOREAN, "btn_again_off.png", "btn_again_on.png", "win.png", "lose.png"}));

// --- the buttons in real deals ---

namespace {

// A deal that the human wins at once with four Januaries in hand; waits for the result panel.
struct FinishedDeal {
    TableFixture t;
    ScorePanel* panel = nullptr;
    int hideBanner = 0, hideInterstitial = 0;

    // The fatal assertion only returns from this function, which must therefore be void. Callers
    // wrap it in ASSERT_NO_FATAL_FAILURE so that they do not go on with a panel that was not
    // reached.
    void finish() {
        auto* bridge = t.app.getBridge();
        // Registered before the deal, so a call made while it runs would count as well. The tests
        // that later expect exactly 1 thus also show that the banner was not hidden before the
        // button was tapped.
        bridge->registerVoidMethod("com/qolm/game/gostop/AppActivity", "hideAdBanner", "()V", [this] { ++hideBanner; });
        t.deal(stackedDeck({0x11, 0x12, 0x13, 0x14}, {}, {}));
        panel = t.desk->scorePanel;
        // State 2 is a finished deal. It is not enough alone, because the taps need the panel on
        // screen too. The limit of 10 s makes a stuck deal fail instead of looping on.
        ASSERT_TRUE(t.h.advanceUntil([&] { return t.desk->gameState == 2 && panel->isVisible(); }, 10));
        t.h.advance(1.0);  // every line and the play-again button are up
        // Forgets the sounds of this first deal, so a later "start" can only belong to a new one.
        t.h.sounds().clear();
    }
    Vec2 at(engine::Node* n) const { return t.screenPos(n); }
};

}  // namespace

TEST(ScorePanelButtons, AFourOfAMonthDealShowsGeneralissimo) {
    FinishedDeal f;
    ASSERT_NO_FATAL_FAILURE(f.finish());
    EXPECT_TRUE(f.t.desk->fourOfMonthEnd);
    // Two lines, the Generalissimo line and the total, each with title and value; index 3 is the
    // total's value, 5 * 10 = 50.
    ASSERT_EQ(f.panel->labels.size(), 4u);
    EXPECT_EQ(f.panel->labels.at(0)->getString(), "Generalissimo:");
    EXPECT_EQ(f.panel->labels.at(1)->getString(), "5");
    EXPECT_EQ(f.panel->labels.at(3)->getString(), "50");
    EXPECT_TRUE(f.panel->winPicture->isVisible());
}

TEST(ScorePanelButtons, PlayAgainStartsTheNextDeal022SecondsLater) {
    FinishedDeal f;
    ASSERT_NO_FATAL_FAILURE(f.finish());
    f.t.h.tap(f.at(f.panel->playAgainButton));
    // Checked before time moves on: the tap itself releases the table and disables the button, so
    // a second tap during the fade cannot start another deal.
    EXPECT_FALSE(f.panel->touchListener->isSwallowTouches());
    EXPECT_FALSE(f.panel->playAgainButton->isEnabled());
    EXPECT_EQ(f.hideBanner, 1);
    f.t.h.advance(0.2);
    // At 0.2 s the old deal is still in place and the content almost gone; 0.05 s later the 0.22 s
    // delay has passed and the new deal runs, state 1.
    EXPECT_EQ(f.t.desk->gameState, 2);
    EXPECT_EQ(f.t.h.sounds().count("start"), 0u);
    EXPECT_LT(f.panel->content->getOpacity(), 10);
    f.t.h.advance(0.05);
    EXPECT_EQ(f.t.desk->gameState, 1);
    EXPECT_EQ(f.t.h.sounds().count("start"), 1u);
    EXPECT_FALSE(f.t.desk->againButton->isVisible());
}

TEST(ScorePanelButtons, CloseLeavesTheTableIdleWithItsOwnAgainButton) {
    FinishedDeal f;
    ASSERT_NO_FATAL_FAILURE(f.finish());
    f.t.h.tap(f.at(f.panel->closeButton));
    EXPECT_TRUE(f.t.desk->againButton->isVisible());
    EXPECT_TRUE(f.t.desk->againButton->isEnabled());
    EXPECT_EQ(f.hideBanner, 1);
    EXPECT_FALSE(f.panel->touchListener->isSwallowTouches());
    // Far longer than the 0.22 s after which play-again would deal, so an unchanged state and no
    // sounds prove that closing scheduled nothing.
    f.t.h.advance(2.0);
    EXPECT_EQ(f.t.desk->gameState, 2);
    EXPECT_EQ(f.panel->content->getOpacity(), 0);
    EXPECT_EQ(f.panel->labels.size(), 4u);  // unseen until the next show removes them
    EXPECT_TRUE(f.t.sounds().empty());
}

// The dismissed panel's content stays where it was, only transparent: its buttons must stay dead.
TEST(ScorePanelButtons, ADismissedPanelsButtonsDoNothingInTheNextDeal) {
    FinishedDeal f;
    ASSERT_NO_FATAL_FAILURE(f.finish());
    // The screen positions are taken while the panel is up, so the later taps land exactly where
    // its buttons were.
    const Vec2 close = f.at(f.panel->closeButton), again = f.at(f.panel->playAgainButton);
    f.t.h.tap(close);
    ASSERT_TRUE(f.t.desk->againButton->isVisible());

    f.t.h.tap(f.at(f.t.desk->againButton));  // the table's own button starts the next deal
    EXPECT_EQ(f.t.desk->gameState, 1);
    EXPECT_FALSE(f.t.desk->againButton->isVisible());
    // The new deal must be waiting for the human, so that the taps below meet a running table that
    // accepts input.
    ASSERT_TRUE(f.t.waitForHumanTurn());

    f.t.h.tap(close);
    // A live close button would bring the table's again button back in the middle of the deal, as
    // it does after a finished one.
    EXPECT_FALSE(f.t.desk->againButton->isVisible());
    EXPECT_FALSE(f.t.desk->againButton->isEnabled());
    f.t.h.tap(again);
    // Past the 0.22 s delay, so a deal started by a live play-again button would show up as a
    // second "start".
    f.t.h.advance(0.5);
    EXPECT_EQ(f.t.desk->gameState, 1);
    EXPECT_EQ(f.t.h.sounds().count("start"), 1u);  // only the deal the table's button started
    EXPECT_EQ(f.hideBanner, 1);
}

TEST(ScorePanelButtons, PlayAgainBeforeADealHasFinishedOnlyDismisses) {
    TableFixture t;
    ScorePanel* p = t.desk->scorePanel;
    // No deal has been started, so the test switches from the menu to the table by hand before it
    // shows the panel and taps the button.
    t.desk->menuLayer->setVisible(false);
    t.desk->cardLayer->setVisible(true);
    setResult(t.desk, {});
    p->show();
    t.h.advance(1.0);
    t.h.tap(t.screenPos(p->playAgainButton));
    t.h.advance(1.0);
    // State 0 means no deal yet, and it must stay so well after the delay: play-again deals only
    // from a finished deal, yet it still fades the panel out and frees the touches.
    EXPECT_EQ(t.desk->gameState, 0);
    EXPECT_EQ(p->content->getOpacity(), 0);
    EXPECT_FALSE(p->touchListener->isSwallowTouches());
}
