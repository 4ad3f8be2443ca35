// The computer's choice of the card to play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/TableFixture.h"
#include "strong/StrongSeat.h"

using namespace engine;

// Each case fills the computer's hand and the desk directly, with no deal, then compares the code
// of the card chosen by getComputerOutCard with the expected one. The month is the code's high hex
// digit, so 0x22 in the hand matches 0x23 on the desk, while 0x11 does not.
TEST(ComputerChoice, CardToPlayForHandAndDesk) {
    struct Case {
        const char* what;
        std::vector<int> hand;  // in the order received
        std::vector<int> desk;
        int played;
    };
    const Case cases[] = {
        {"second card matches, first is an unmatched light", {0x11, 0x22, 0x34}, {0x23}, 0x22},
        {"first match in hand order wins", {0x31, 0x22, 0x23}, {0x24, 0x33}, 0x31},
        {"a match beats the bonus cards", {0xE0, 0xD0, 0x51}, {0x62, 0x52}, 0x51},
        {"no match: triple bonus before double", {0xD0, 0xE0, 0x51}, {0x62}, 0xE0},
        {"no match: double bonus", {0x11, 0xD0, 0x51}, {0x62}, 0xD0},
        {"no match, no bonus: the last card", {0x11, 0x51, 0x72}, {0x23, 0x64}, 0x72},
        {"after a bomb the last card is a dummy", {0x11, 0xF0, 0xF0}, {0x22}, 0xF0},
        {"a bonus card on the desk matches nothing", {0x13, 0x24}, {0xE0, 0xD0}, 0x24},
        {"empty desk", {0x41, 0x12}, {}, 0x12},
        {"a drawn card at the end is weighed like the others", {0x11, 0x24, 0x94}, {0x93, 0x32}, 0x94},
    };
    TableFixture t;
    GameDesk* desk = t.desk;
    Player* computer = t.computer();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Holds a reference to each card for the whole case, because make returns a raw pointer
        // and its own reference ends on return.
        std::vector<RefPtr<Card>> made;
        auto make = [&](int code) {
            auto card = Card::create();
            card->id = code;
            made.push_back(card);
            return card.get();
        };
        // One table serves all the cases, so cards left from the previous one would change the
        // choice and the sizes checked below.
        computer->hand.clear();
        desk->deskCards.clear();
        for (int code : c.hand) computer->getCard(make(code));
        for (int code : c.desk) desk->deskCards.pushBack(make(code));
        Card* chosen = desk->getComputerOutCard();
        ASSERT_NE(chosen, nullptr);
        EXPECT_EQ(chosen->id, c.played);
        EXPECT_TRUE(computer->hand.contains(chosen));
        // The choice leaves the hand and the desk as they were.
        EXPECT_EQ(computer->hand.size(), c.hand.size());
        EXPECT_EQ(desk->deskCards.size(), c.desk.size());
    }
    // With no card in hand there is nothing to choose, and the answer is null rather than a card.
    computer->hand.clear();
    desk->deskCards.clear();
    EXPECT_EQ(desk->getComputerOutCard(), nullptr);
}

namespace {
struct PlayLog : GameObserver {
    std::vector<std::pair<int, int>> played;  // (player, code)
    void onCardPlayed(int player, Card* card) override { played.emplace_back(player, card->id); }
};
}  // namespace

// Holding the double-skin bonus card and nothing that matches, the computer plays the bonus card, draws
// the top stock card and plays again; the drawn card matches the desk, so it is the one played.
TEST(ComputerChoice, PlaysTheBonusCardThenTheDrawnCard) {
    TableFixture t;
    PlayLog log;
    t.desk->setObserver(&log);
    // Player 0 is the computer; it must lead for its plays to be the first two in the log.
    t.desk->nextFirstPlayer = 0;
    const std::vector<int> human = {0x11, 0x13, 0x21, 0x23, 0x31, 0x33, 0x41, 0x52, 0x62, 0x72};
    // Months 1 to 4 and the bonus card, against months 5 to 12 on the desk: no match, so the
    // choice falls to 0xD0.
    const std::vector<int> computer = {0xD0, 0x14, 0x24, 0x34, 0x42, 0x43, 0x44, 0x12, 0x22, 0x32};
    const std::vector<int> desk = {0x51, 0x61, 0x71, 0x81, 0x91, 0xA1, 0xB1, 0xC1};
    // 0x53 is stacked as the next stock card; its month 5 matches 0x51 on the desk.
    t.deal(stackedDeck(human, computer, desk, {0x53}));
    ASSERT_TRUE(t.h.advanceUntil([&] { return log.played.size() >= 2; }, 5));
    EXPECT_EQ(log.played[0], std::make_pair(0, 0xD0));
    EXPECT_EQ(log.played[1], std::make_pair(0, 0x53));
    EXPECT_TRUE(t.computer()->skinPile.size() >= 1);
    EXPECT_EQ(t.computer()->skinPile.at(0)->id, 0xD0);
    // The log is destroyed before the table, being declared after it, so the desk must let go of
    // it first.
    t.desk->setObserver(nullptr);
}

// --- the strong level ------------------------------------------------------------------------------

namespace {
struct TimedLog : GameObserver {
    engine::headless::Harness* h = nullptr;
    double turnBegan = -1;
    std::vector<std::pair<double, int>> computerPlays;  // (time since its turn began, code)
    void onTurnBegin(int player) override {
        if (player == 0) turnBegan = h->now();
    }
    void onCardPlayed(int player, Card* card) override {
        if (player == 0) computerPlays.emplace_back(h->now() - turnBegan, card->id);
    }
};
}  // namespace

// The strong computer thinks during its one-second pause and plays on the classic time, whether it
// thinks on a worker or in slices per frame; both ways it plays the same cards.
TEST(StrongComputer, PlaysOnTheClassicTimeWithEitherThinking) {
    const std::vector<int> deck = stackedDeck({0x11, 0x13, 0x21, 0x23, 0x31, 0x33, 0x41, 0x52, 0x62, 0x72},
                                              {0xD0, 0x14, 0x24, 0x34, 0x42, 0x43, 0x44, 0x12, 0x22, 0x32},
                                              {0x51, 0x61, 0x71, 0x81, 0x91, 0xA1, 0xB1, 0xC1}, {0x53});
    struct Case {
        ComputerLevel level;
        Thinker::Mode mode;
    };
    std::vector<std::vector<std::pair<double, int>>> plays;
    for (Case c : {Case{ComputerLevel::Classic, Thinker::Mode::Thread}, Case{ComputerLevel::Strong, Thinker::Mode::Thread},
                   Case{ComputerLevel::Strong, Thinker::Mode::Slices}}) {
        TableFixture t(Size(1242, 2208), 3);
        t.app.thinkingSeed = 11;
        TimedLog log;
        log.h = &t.h;
        t.desk->setObserver(&log);
        t.desk->level = c.level;
        t.desk->thinkingMode = c.mode;
        t.desk->nextFirstPlayer = 0;
        t.deal(deck);
        // The computer's first turn: the bonus card, then a card from the hand again.
        ASSERT_TRUE(t.h.advanceUntil([&] { return log.computerPlays.size() >= 2; }, 10));
        EXPECT_NEAR(log.computerPlays[0].first, 1.0, 1e-4);
        if (c.level == ComputerLevel::Classic) {
            EXPECT_EQ(log.computerPlays[0].second, 0xD0);
        }
        if (c.level == ComputerLevel::Strong) {
            ASSERT_NE(t.desk->strongSeat, nullptr);
            EXPECT_GE(t.desk->strongSeat->decisions(), 2u);
            EXPECT_EQ(t.desk->strongFallbacks(), 0u);
        }
        plays.push_back(log.computerPlays);
        t.desk->setObserver(nullptr);
    }
    // The classic timing held for the replay after the bonus card too.
    EXPECT_NEAR(plays[1][1].first, plays[0][1].first, 1e-4);
    EXPECT_EQ(plays[1], plays[2]) << "threads or slices, the same cards at the same times";
}
