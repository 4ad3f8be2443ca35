// Two tables in one process: built beside each other in the running scene, sharing the one director,
// clock and settings store, each played by a plain human of its own (answers given through its own
// panels and hand). Each must play exactly the deals it plays alone: nothing of one table (a tap's
// gate, a panel's answer, a pile's layout) may reach the other.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/TableFixture.h"
#include "panels/GoStopPanel.h"
#include "panels/ScorePanel.h"
#include "panels/SelOnePanel.h"
#include "panels/UsePiPanel.h"
#include "util/Random.h"

namespace {

// What happened on one table, one line per event.
class Transcript : public GameObserver {
public:
    void onTurnBegin(int p) override { add("turn " + std::to_string(p)); }
    void onCardPlayed(int p, Card* c) override { add("play " + std::to_string(p) + " " + std::to_string(c->id)); }
    void onCardFlipped(Card* c) override { add("flip " + std::to_string(c->id)); }
    void onCardCaptured(int p, Card* c) override { add("take " + std::to_string(p) + " " + std::to_string(c->id)); }
    void onJunkTaken(int p, Card* c) override { add("junk " + std::to_string(p) + " " + std::to_string(c->id)); }
    void onEvent(int p, const std::string& e) override { add(e + " " + std::to_string(p)); }
    void onRedeal() override { add("redeal"); }
    void onDealFinished(int result) override {
        add("end " + std::to_string(result));
        ++deals;
    }
    void add(const std::string& line) { lines.push_back(line); }
    std::vector<std::string> lines;
    int deals = 0;
};

// One table and its human: after every frame, the human answers whatever the table waits for, through
// the table's own controls (its panels' buttons and cards, its hand's tap path).
struct Seat {
    GameDesk* desk = nullptr;
    Transcript log;

    void act() {
        GameDesk& d = *desk;
        using Q = GameDesk::Question;
        switch (d.pendingQuestion) {
        case Q::OutChoice: d.outChoicePanel->cardClick(d.outChoicePanel->leftCard); return;
        case Q::OpenChoice: d.openChoicePanel->cardClick(d.openChoicePanel->leftCard); return;
        case Q::September: d.usePiPanel->onBtnYes(nullptr); return;
        case Q::GoStop:
            if (d.players.at(1)->goCount < 2) d.goStopPanel->onBtnGo(nullptr);
            else d.goStopPanel->onBtnStop(nullptr);
            return;
        case Q::None: break;
        }
        if (d.gameState == 2 && d.scorePanel->menu->isEnabled()) {
            d.scorePanel->onBtnAgain(nullptr);
            return;
        }
        if (d.humanMayTouch() && d.handPlayable)
            if (Card* c = d.ruleOutCard(1)) d.players.at(1)->cardClick(c);
    }
};

// The tables' diagnostic lines are off while a test runs.
struct QuietLog {
    QuietLog() { engine::setLogEnabled(false); }
    ~QuietLog() { engine::setLogEnabled(true); }
};

// Builds a table with its own seeded shuffle beside the application's own one.
GameDesk* addTable(TableFixture& t, uint64_t seed, Seat& seat) {
    t.h.makeCurrent();
    auto desk = GameDesk::create(seededRandom(seed));
    EXPECT_TRUE(desk);
    if (!desk) return nullptr;
    t.h.director()->getRunningScene()->addChild(desk.get());
    seat.desk = desk.get();
    desk->setObserver(&seat.log);
    desk->menuLayer->setVisible(false);
    desk->cardLayer->setVisible(true);
    desk->startPressed = true;
    desk->gameBegin();
    return desk.get();
}

// Plays frame by frame until every seat has finished `deals` deals (or the time is up).
void play(TableFixture& t, std::vector<Seat*> seats, int deals) {
    auto done = [&] {
        for (Seat* s : seats)
            if (s->log.deals < deals) return false;
        return true;
    };
    for (int frame = 0; frame < 60 * 60 * 30 && !done(); ++frame) {
        t.h.tick(t.h.frameInterval());
        for (Seat* s : seats)
            if (s->log.deals < deals) s->act();
    }
    ASSERT_TRUE(done()) << "the deals did not end in time";
}

}  // namespace

TEST(TwoTables, EachPlaysTheDealsItPlaysAlone) {
    QuietLog quiet;
    constexpr int kDeals = 3;
    std::vector<std::string> alone[2];
    const uint64_t seeds[2] = {5, 9};
    for (int i = 0; i < 2; ++i) {
        TableFixture t;
        Seat seat;
        ASSERT_TRUE(addTable(t, seeds[i], seat));
        play(t, {&seat}, kDeals);
        alone[i] = seat.log.lines;
        EXPECT_GT(alone[i].size(), std::size_t(40 * kDeals));
    }
    ASSERT_NE(alone[0], alone[1]);

    TableFixture t;
    Seat a, b;
    ASSERT_TRUE(addTable(t, seeds[0], a));
    ASSERT_TRUE(addTable(t, seeds[1], b));
    play(t, {&a, &b}, kDeals);
    EXPECT_EQ(a.log.lines, alone[0]);
    EXPECT_EQ(b.log.lines, alone[1]);
    // Each table's own panels and piles: the cards of one are never laid out or answered by the other.
    for (GameDesk* d : {a.desk, b.desk}) {
        for (Card* c : d->allCards) EXPECT_EQ(c->touchGate, d);
        for (Player* p : d->players) EXPECT_EQ(p->seat.cardLayer, d->cardLayer);
    }
    // The application's own table stayed on its title face.
    EXPECT_EQ(t.desk->gameState, 0);
}

// A tap on the screen reaches the table whose gate is open, and only it: both tables lie at the same
// place, only the second waits for the human's card.
TEST(TwoTables, ATapPlaysOnlyOnTheTableThatWaitsForIt) {
    QuietLog quiet;
    TableFixture t;
    Seat a, b;
    ASSERT_TRUE(addTable(t, 5, a));
    ASSERT_TRUE(addTable(t, 5, b));
    ASSERT_TRUE(t.h.advanceUntil([&] { return a.desk->humanMayTouch() && a.desk->handPlayable; }, 10));
    a.desk->touchLocked = true;  // the first table has a card in flight
    Card* card = b.desk->ruleOutCard(1);
    ASSERT_TRUE(card);
    Card* twin = findCard(a.desk->players.at(1)->hand, card->id);
    ASSERT_TRUE(twin);
    t.h.tap(t.screenPos(card));
    EXPECT_EQ(b.desk->playedCard, card);
    EXPECT_TRUE(a.desk->players.at(1)->hand.contains(twin));
    EXPECT_NE(a.desk->playedCard, twin);
}
