// The decision panels in real deals, answered by taps at their screen positions: both card
// choices of one turn, a second Go/Stop offer in the same deal, the result panel of a later deal, and
// the result's total against the money that moved (on a narrow screen, where the panel grows in about
// the screen centre).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/TableFixture.h"
#include "panels/GoStopPanel.h"
#include "panels/ScorePanel.h"
#include "panels/SelOnePanel.h"

using engine::Size;
using engine::Vec2;

namespace {

Card* handCard(Player* player, int code) { return findCard(player->hand, code); }

bool holds(const engine::RefList<Card>& pile, int code) { return findCard(pile, code) != nullptr; }

// Runs until the panel has slid or grown fully in.
bool waitFullyIn(TableFixture& t, Panel* p, double seconds = 10) {
    bool in = t.h.advanceUntil([&] { return p->isVisible() && p->content->getOpacity() == 255; }, seconds);
    t.h.advance(0.05);
    return in;
}

Card* shownCard(SelOnePanel* p, int code) { return p->leftCard->id == code ? p->leftCard : p->rightCard; }

// May (0x51) and the first flips meet nothing on the desk: plays that capture nothing and ask nothing.
std::vector<int> quietDeck() {
    return stackedDeck({0x11, 0x21, 0x31, 0x41, 0x51, 0x61, 0x71, 0x81, 0x91, 0xA1}, {},
                       {0xB1, 0xB2, 0xC1, 0xC2, 0x13, 0x23, 0x33, 0x43}, {0x64, 0x74, 0x84});
}

// The human holds four Januaries: the deal ends at once as his win.
std::vector<int> fourOfAMonthDeck() { return stackedDeck({0x11, 0x12, 0x13, 0x14}, {}, {}); }

}  // namespace

// January strip and junk on the desk, and a February animal and junk: the human plays the last
// January card and flips the February ribbon, so he chooses twice in one turn. The second panel comes
// while the first slides away; a second tap where the first choice was made picks nothing.
TEST(DecisionPanelsByTap, BothChoicesOfOneTurnByTap) {
    TableFixture t;
    t.deal(stackedDeck({0x14, 0x51, 0x52, 0x61, 0x62, 0x71, 0x72, 0x81, 0x82, 0x91}, {},
                       {0x12, 0x13, 0x21, 0x23, 0xA1, 0xA2, 0xC1, 0xC2}, {0x22}));
    ASSERT_TRUE(t.waitForHumanTurn());
    SelOnePanel* out = t.desk->outChoicePanel;
    SelOnePanel* open = t.desk->openChoicePanel;
    t.tapCard(handCard(t.human(), 0x14));
    ASSERT_TRUE(waitFullyIn(t, out));

    const Vec2 firstChoice = t.screenPos(shownCard(out, 0x13));
    t.h.tap(firstChoice);
    EXPECT_EQ(t.desk->chosenOutTarget, shownCard(out, 0x13));
    EXPECT_TRUE(open->isVisible());  // the flip's choice follows at once
    EXPECT_EQ((std::vector<int>{open->leftCard->id, open->rightCard->id}), (std::vector<int>{0x21, 0x23}));
    t.h.advance(0.1);
    t.h.tap(firstChoice);
    EXPECT_EQ(t.desk->chosenOpenTarget, nullptr);

    ASSERT_TRUE(waitFullyIn(t, open));
    EXPECT_EQ(out->content->getOpacity(), 0);
    t.tapCard(shownCard(open, 0x23));
    EXPECT_EQ(t.desk->chosenOpenTarget, shownCard(open, 0x23));
    t.h.advance(2.0);
    for (int code : {0x13, 0x14, 0x23}) EXPECT_TRUE(holds(t.human()->skinPile, code)) << std::hex << code;
    EXPECT_TRUE(holds(t.human()->stripPile, 0x22));
    EXPECT_FALSE(holds(t.human()->stripPile, 0x12));
    EXPECT_FALSE(holds(t.human()->pointPile, 0x21));
    EXPECT_EQ(open->content->getOpacity(), 0);
}

// The Go/Stop buttons are off between questions; the next offer in the same deal must bring them back.
TEST(DecisionPanelsByTap, ASecondOfferInTheSameDealIsAnsweredAgain) {
    TableFixture t;
    t.deal(quietDeck());
    ASSERT_TRUE(t.waitForHumanTurn());
    GoStopPanel* p = t.desk->goStopPanel;
    t.human()->goThreshold = -1;  // no points needed for an offer
    t.tapCard(handCard(t.human(), 0x51));
    ASSERT_TRUE(waitFullyIn(t, p));
    t.h.tap(t.screenPos(p->goButton));
    ASSERT_EQ(t.human()->goCount, 1);

    ASSERT_TRUE(t.waitForHumanTurn());
    t.human()->goThreshold = -1;
    t.tapCard(handCard(t.human(), 0x61));
    ASSERT_TRUE(waitFullyIn(t, p));
    t.h.sounds().clear();
    t.h.tap(t.screenPos(p->stopButton));
    EXPECT_EQ(t.desk->gameState, 2);
    EXPECT_TRUE(t.desk->humanWon);
    ASSERT_GE(t.sounds().size(), 2u);
    EXPECT_EQ(t.sounds()[0], "btn");
    EXPECT_EQ(t.sounds()[1], "stop");
}

// After play again, the next deal's result panel shows anew and its buttons answer again.
TEST(DecisionPanelsByTap, TheNextDealsResultPanelAnswersAgain) {
    TableFixture t;
    ScorePanel* p = t.desk->scorePanel;
    t.deal(fourOfAMonthDeck());
    ASSERT_TRUE(t.h.advanceUntil([&] { return t.desk->gameState == 2 && p->isVisible(); }, 10));
    t.h.advance(1.0);
    t.desk->stackDeck(fourOfAMonthDeck());
    t.h.tap(t.screenPos(p->playAgainButton));
    ASSERT_TRUE(t.h.advanceUntil([&] { return t.desk->gameState == 1; }, 1));

    ASSERT_TRUE(t.h.advanceUntil([&] { return t.desk->gameState == 2; }, 10));
    EXPECT_TRUE(p->touchListener->isSwallowTouches());
    EXPECT_TRUE(p->playAgainButton->isEnabled());
    EXPECT_LT(p->content->getOpacity(), 60);  // grows in afresh (a frame has passed)
    EXPECT_LT(p->content->getScale(), 0.92f);
    ASSERT_EQ(p->labels.size(), 4u);
    EXPECT_EQ(p->labels.at(0)->getString(), "Generalissimo:");
    t.h.advance(1.0);
    t.h.tap(t.screenPos(p->closeButton));
    EXPECT_FALSE(p->touchListener->isSwallowTouches());
    EXPECT_TRUE(t.desk->againButton->isVisible());
    EXPECT_TRUE(t.desk->againButton->isEnabled());
}

// A human stop with two Go calls and two shakes, against a computer that called Go once: the Score
// line shows the points before the Go calls, the Total is exactly what the human's total gained, and
// the growing panel stays centred on a 1080-wide screen.
TEST(DecisionPanelsByTap, TotalIsTheMoneyThatMovedAndThePanelGrowsAboutTheCentre) {
    TableFixture t(Size(1080, 1920));
    t.deal(quietDeck());
    ASSERT_TRUE(t.waitForHumanTurn());
    t.human()->goThreshold = -1;
    t.human()->goCount = 2;
    t.human()->shakeCount = 2;
    t.computer()->goCount = 1;
    const int before = t.human()->score;
    t.tapCard(handCard(t.human(), 0x51));
    GoStopPanel* g = t.desk->goStopPanel;
    ASSERT_TRUE(waitFullyIn(t, g));
    t.h.tap(t.screenPos(g->stopButton));
    ASSERT_EQ(t.desk->gameState, 2);

    ScorePanel* p = t.desk->scorePanel;
    std::vector<std::string> texts;
    for (engine::Label* l : p->labels) texts.push_back(l->getString());
    EXPECT_EQ(texts, (std::vector<std::string>{"Score:", "0", "Go:", "2", "Shaking:", "x4", "Go-bak:", "x2", "Total:",
                                               std::to_string(t.human()->score - before)}));
    EXPECT_EQ(t.human()->score - before, 160);  // (0 + 2) × 2^3 × 10

    auto pictureOnScreen = [&] { return p->content->convertToWorldSpace(p->picture->getPosition()); };
    EXPECT_EQ(pictureOnScreen(), Vec2(540, 960));
    t.h.advance(0.1);
    EXPECT_GT(p->content->getScale(), 0.9f);
    EXPECT_LT(p->content->getScale(), 1.0f);
    EXPECT_EQ(pictureOnScreen(), Vec2(540, 960));
    const float s = 1080 / 1242.0f;
    t.h.advance(0.2);
    EXPECT_FLOAT_EQ(p->content->getScale(), 1.0f);
    EXPECT_NEAR(t.screenPos(p->playAgainButton).y, 960 - 398 * s, 0.01);
    EXPECT_NEAR(p->labels.at(0)->getSystemFontSize(), 62 * s, 1e-3);
}
