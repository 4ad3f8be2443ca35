// The decision panels in real deals: the human's card choice, Go or Stop, and the September animal,
// answered by tapping the panels' cards and buttons at their screen positions.
#include <gtest/gtest.h>

#include <set>

#include "game/TableFixture.h"
#include "panels/GoStopPanel.h"
#include "panels/ScorePanel.h"
#include "panels/SelOnePanel.h"
#include "panels/UsePiPanel.h"

using engine::Vec2;

namespace {

Card* handCard(Player* player, int code) { return findCard(player->hand, code); }

bool holds(const engine::RefList<Card>& pile, int code) { return findCard(pile, code) != nullptr; }

struct CaptureLog : GameObserver {
    std::vector<int> humanCaptures;
    void onCardCaptured(int player, Card* card) override {
        if (player == 1) humanCaptures.push_back(card->id);
    }
};

// Waits until the panel has slid fully in.
bool waitForPanel(TableFixture& t, Panel* p, double seconds = 10) {
    bool shown = t.h.advanceUntil([&] { return p->isVisible() && p->content->getOpacity() == 255; }, seconds);
    t.h.advance(0.05);
    return shown;
}

// The human plays January skin 0x14 onto the January strip 0x12 and skin 0x13: two kinds, a choice.
// The flip (0xC3) finds no December card on the desk.
std::vector<int> choiceDeck() {
    return stackedDeck({0x14, 0x51, 0x61, 0x71, 0x81, 0x91, 0xA1, 0xB1, 0xC1, 0x92}, {},
                       {0x12, 0x13, 0x23, 0x33, 0x43, 0x24, 0x34, 0x44}, {0xC3});
}

// May (0x51) and the first flip (0x64) meet nothing on the desk.
std::vector<int> quietDeck() {
    return stackedDeck({0x11, 0x21, 0x31, 0x41, 0x51, 0x61, 0x71, 0x81, 0x91, 0xA1}, {},
                       {0xB1, 0xB2, 0xC1, 0xC2, 0x13, 0x23, 0x33, 0x43}, {0x64});
}

struct ChoiceTable {
    TableFixture t;
    CaptureLog log;
    SelOnePanel* panel = nullptr;

    // Plays 0x14 and waits for the out-card choice panel.
    void playIntoChoice() {
        t.desk->setObserver(&log);
        t.deal(choiceDeck());
        ASSERT_TRUE(t.waitForHumanTurn());
        panel = t.desk->outChoicePanel;
        t.tapCard(handCard(t.human(), 0x14));
        ASSERT_TRUE(waitForPanel(t, panel));
    }
    ~ChoiceTable() { t.desk->setObserver(nullptr); }

    Card* shownCard(int code) const { return panel->leftCard->id == code ? panel->leftCard : panel->rightCard; }
};

}  // namespace

TEST(ChoicePanelFlow, TheTappedCandidateIsCapturedAndThePanelLeaves) {
    ChoiceTable c;
    ASSERT_NO_FATAL_FAILURE(c.playIntoChoice());
    EXPECT_EQ((std::set<int>{c.panel->leftCard->id, c.panel->rightCard->id}), (std::set<int>{0x12, 0x13}));
    EXPECT_TRUE(c.log.humanCaptures.empty());  // nothing is taken before the choice

    c.t.tapCard(c.shownCard(0x13));
    EXPECT_EQ(c.t.desk->chosenOutTarget, c.shownCard(0x13));
    EXPECT_EQ((std::set<int>(c.log.humanCaptures.begin(), c.log.humanCaptures.end())), (std::set<int>{0x13, 0x14}));
    c.t.h.advance(2.0);
    EXPECT_TRUE(holds(c.t.human()->skinPile, 0x13));
    EXPECT_TRUE(holds(c.t.human()->skinPile, 0x14));
    EXPECT_FALSE(holds(c.t.human()->stripPile, 0x12));
    EXPECT_EQ(c.panel->content->getOpacity(), 0);
    EXPECT_GT(c.panel->content->getPositionX(), 1242);
}

// A quick second tap while the panel slides away is not a second choice.
TEST(ChoicePanelFlow, OneChoicePerShowing) {
    ChoiceTable c;
    ASSERT_NO_FATAL_FAILURE(c.playIntoChoice());
    Vec2 where = c.t.screenPos(c.shownCard(0x13));
    c.t.h.tap(where);
    const std::size_t captured = c.log.humanCaptures.size();
    c.t.h.advance(1.0 / 60);
    c.t.h.tap(where);
    c.panel->cardClick(c.shownCard(0x12));
    EXPECT_EQ(c.log.humanCaptures.size(), captured);
    c.t.h.advance(2.0);
    EXPECT_EQ(c.t.desk->chosenOutTarget, c.shownCard(0x13));
}

TEST(ChoicePanelFlow, AHiddenChoicePanelIgnoresCardTaps) {
    TableFixture t;
    CaptureLog log;
    t.desk->setObserver(&log);
    t.deal(choiceDeck());
    ASSERT_TRUE(t.waitForHumanTurn());
    SelOnePanel* p = t.desk->outChoicePanel;
    // Its cards lie on the screen where a shown panel would put them, but the panel itself is hidden.
    p->content->setPosition(1242 - 200, 600);
    ASSERT_FALSE(p->isVisible());
    t.tapCard(p->leftCard);
    t.tapCard(p->rightCard);
    p->cardClick(p->leftCard);
    EXPECT_EQ(t.desk->chosenOutTarget, nullptr);
    EXPECT_EQ(t.desk->chosenOpenTarget, nullptr);
    EXPECT_TRUE(log.humanCaptures.empty());
    EXPECT_EQ(t.human()->hand.size(), 10u);
    t.desk->setObserver(nullptr);
}

// --- Go or Stop ---

struct GoStopTable {
    TableFixture t;
    GoStopPanel* panel = nullptr;
    // A human turn that ends above the human's threshold (lowered so that no points are needed).
    void playIntoOffer() {
        t.deal(quietDeck());
        ASSERT_TRUE(t.waitForHumanTurn());
        t.human()->goThreshold = -1;
        panel = t.desk->goStopPanel;
        t.tapCard(handCard(t.human(), 0x51));
        ASSERT_TRUE(waitForPanel(t, panel));
        t.h.sounds().clear();
    }
};

TEST(GoStopPanelFlow, GoPassesTheTurnAndAnswersOnce) {
    GoStopTable g;
    ASSERT_NO_FATAL_FAILURE(g.playIntoOffer());
    ASSERT_EQ(g.t.desk->turnPlayer, 1);
    Vec2 go = g.t.screenPos(g.panel->goButton);
    g.t.h.tap(go);
    EXPECT_EQ(g.t.human()->goCount, 1);
    EXPECT_EQ(g.t.desk->turnPlayer, 0);
    EXPECT_EQ(g.t.sounds(), (std::vector<std::string>{"btn", "go1"}));
    g.t.h.advance(1.0 / 60);
    g.t.h.tap(go);  // the button is still near its place while the panel slides away
    EXPECT_EQ(g.t.human()->goCount, 1);
    EXPECT_EQ(g.t.h.sounds().count("btn"), 1u);  // not even pressed
    g.t.h.advance(0.4);
    EXPECT_EQ(g.panel->content->getOpacity(), 0);
}

TEST(GoStopPanelFlow, StopEndsTheDealAndShowsTheResult) {
    GoStopTable g;
    ASSERT_NO_FATAL_FAILURE(g.playIntoOffer());
    g.t.h.tap(g.t.screenPos(g.panel->stopButton));
    EXPECT_EQ(g.t.desk->gameState, 2);
    EXPECT_TRUE(g.t.desk->humanWon);
    auto sounds = g.t.sounds();
    ASSERT_GE(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], "btn");
    EXPECT_EQ(sounds[1], "stop");
    EXPECT_TRUE(g.t.desk->scorePanel->isVisible());
}

// A touch that begins off the buttons is not the menu's: sliding onto Go and lifting there does nothing.
TEST(GoStopPanelFlow, ATouchThatBeganOffTheButtonsPressesNothing) {
    GoStopTable g;
    ASSERT_NO_FATAL_FAILURE(g.playIntoOffer());
    Vec2 go = g.t.screenPos(g.panel->goButton);
    g.t.h.touchBegan(g.panel->content->getPosition() + Vec2(0, 80));
    g.t.h.touchMoved(go);
    g.t.h.touchEnded(go);
    EXPECT_EQ(g.t.human()->goCount, 0);
    EXPECT_EQ(g.t.desk->turnPlayer, 1);
    EXPECT_FALSE(g.panel->menuTouched.at(0)->value);
    g.t.h.tap(go);
    EXPECT_EQ(g.t.human()->goCount, 1);
}

// --- the September animal ---

struct SeptemberTable {
    TableFixture t;
    UsePiPanel* panel = nullptr;
    // The human holds seven junk points and captures the sake cup (0x91) with a September junk (0x93).
    void playIntoQuestion() {
        t.deal(stackedDeck({0x91, 0x11, 0x21, 0x31, 0x41, 0x51, 0x61, 0x71, 0x81, 0xA1}, {},
                           {0x93, 0xB1, 0xB2, 0xC1, 0xC2, 0x23, 0x33, 0x43}, {0x64}));
        ASSERT_TRUE(t.waitForHumanTurn());
        // Junk from the bottom of the stock, far from the next flips.
        for (std::size_t i = 0; i < t.desk->stock.size() && t.human()->getAllSkinPoints() < 7;) {
            Card* c = t.desk->stock.at(i);
            if (c->isSkin() && c->getMonth() != 9) {
                t.desk->stock.erase(i);
                t.human()->gainSkinCard(c);
            } else {
                ++i;
            }
        }
        ASSERT_EQ(t.human()->getAllSkinPoints(), 7);
        panel = t.desk->usePiPanel;
        t.tapCard(handCard(t.human(), 0x91));
        ASSERT_TRUE(waitForPanel(t, panel));
        ASSERT_TRUE(holds(t.human()->pointPile, 0x91));
        t.h.sounds().clear();
    }
};

TEST(UsePiPanelFlow, YesCountsTheCupAsDoubleJunk) {
    SeptemberTable s;
    ASSERT_NO_FATAL_FAILURE(s.playIntoQuestion());
    s.t.h.tap(s.t.screenPos(s.panel->yesButton));
    EXPECT_TRUE(s.t.human()->mumDecided);
    EXPECT_TRUE(holds(s.t.human()->skinPile, 0x91));
    EXPECT_FALSE(holds(s.t.human()->pointPile, 0x91));
    ASSERT_FALSE(s.t.sounds().empty());
    EXPECT_EQ(s.t.sounds()[0], "btn");
    s.t.h.advance(0.4);
    EXPECT_EQ(s.panel->content->getOpacity(), 0);
}

TEST(UsePiPanelFlow, NoKeepsItAnAnimalAndAnswersOnce) {
    SeptemberTable s;
    ASSERT_NO_FATAL_FAILURE(s.playIntoQuestion());
    Vec2 no = s.t.screenPos(s.panel->noButton);
    s.t.h.tap(no);
    EXPECT_TRUE(s.t.human()->mumDecided);
    EXPECT_TRUE(holds(s.t.human()->pointPile, 0x91));
    EXPECT_EQ(s.t.desk->turnPlayer, 0);  // the computer's turn follows at once
    s.t.h.advance(1.0 / 60);
    s.t.h.tap(no);
    EXPECT_EQ(s.t.h.sounds().count("btn"), 1u);
}
