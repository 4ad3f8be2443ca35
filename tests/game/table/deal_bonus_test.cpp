// Bonus cards in stacked deals: both of them in every kind of place (either hand, the desk, the top,
// middle and very bottom of the stock) played to the end of the deal, and a replacement flip during
// the deal that turns up a bonus card.
#include <gtest/gtest.h>

#include <algorithm>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "game/table/StackedTable.h"
#include "panels/SelOnePanel.h"
#include "panels/ScorePanel.h"
#include "util/Random.h"

using namespace engine;
using namespace stacked_table;

namespace {

bool isBonus(const Card* c) { return c->isDoubleSkin() || c->isTripleSkin(); }

// Counts the turns and checks, at each turn start and at the end, that every card lies in one place.
struct DealWatch : GameObserver {
    GameDesk* d = nullptr;
    int settled = 0;
    int redeals = 0;
    int finished = 0;
    int turnsBegun = 0;
    std::vector<int> leaderSkinsAtFirstTurn;
    std::size_t deskAtFirstTurn = 0;
    std::vector<std::string> failures;

    void onTurnSettled(int) override { ++settled; }
    void onRedeal() override {
        ++redeals;
        settled = 0;
        turnsBegun = 0;
        leaderSkinsAtFirstTurn.clear();
    }
    void onTurnBegin(int player) override {
        if (turnsBegun++ == 0) {
            for (Card* c : d->players.at(player)->skinPile) leaderSkinsAtFirstTurn.push_back(c->id);
            deskAtFirstTurn = d->deskCards.size();
        }
        checkPlaces("turn start");
        if (d->players.at(player)->hand.empty()) failures.push_back("the player to move holds no card");
    }
    void onDealFinished(int) override {
        ++finished;
        checkPlaces("end");
    }
    void checkPlaces(const std::string& when) {
        std::map<Card*, int> seen;
        auto add = [&](const RefList<Card>& list) {
            for (Card* c : list)
                if (!c->isBomb()) ++seen[c];
        };
        add(d->stock);
        add(d->deskCards);
        for (Player* p : d->players)
            for (auto* list : {&p->hand, &p->lightPile, &p->pointPile, &p->stripPile, &p->skinPile}) add(*list);
        if (seen.size() != 50) failures.push_back(when + ": " + std::to_string(seen.size()) + " cards placed");
        for (auto& [card, n] : seen)
            if (n != 1) failures.push_back(when + ": a card lies in " + std::to_string(n) + " places");
    }
};

// Plays the deal to its end: the human taps what the computer's rule would play, questions are
// answered (always Go, so that more deals reach their last turn). False when the game waits for nothing it can be given.
bool playToTheEnd(TableFixture& t, std::string& why) {
    GameDesk* d = t.desk;
    double begun = t.h.now();
    while (d->gameState != 2) {
        if (t.h.now() - begun > 600) {
            why = "the deal does not end";
            return false;
        }
        t.h.runUntilIdle(60);
        if (d->gameState == 2) break;
        using Q = GameDesk::Question;
        switch (d->pendingQuestion) {
        case Q::OutChoice:
            d->chosenOutTarget = d->outChoicePanel->leftCard;
            d->afterSelOutCard();
            d->outChoicePanel->unshow();
            continue;
        case Q::OpenChoice:
            d->chosenOpenTarget = d->openChoicePanel->leftCard;
            d->afterSelOpenCard();
            d->openChoicePanel->unshow();
            continue;
        case Q::September: d->onYes(); continue;
        case Q::GoStop: d->onGo(); continue;
        case Q::None: break;
        }
        if (d->turnPlayer == 1 && d->handPlayable && !d->touchLocked) {
            Card* c = d->ruleOutCard(1);
            if (!c) {
                why = "the human holds no card on his turn";
                return false;
            }
            t.tapCard(c);
            continue;
        }
        why = "the game waits for nothing (turn " + std::to_string(d->turnPlayer) + ", stock " +
              std::to_string(d->stock.size()) + ")";
        return false;
    }
    return true;
}

}  // namespace

// Draw-order places: 0..9 the human's hand, 10..19 the computer's, 20..27 the desk slots, 28 the top of
// the stock after the deal, 49 its very bottom.
TEST(DealBonusCards, BothBonusCardsAnywherePlayToTheEnd) {
    engine::setLogEnabled(false);
    const int places[] = {0, 10, 19, 20, 27, 28, 29, 38, 48, 49};
    int dealsPlayed = 0, lastTurnReached = 0;
    for (int pd : places)
        for (int pe : places) {
            if (pd == pe) continue;
            SCOPED_TRACE("0xD0 at " + std::to_string(pd) + ", 0xE0 at " + std::to_string(pe));
            // The month cards in a seeded order, the bonus cards put in their places.
            std::vector<int> months;
            for (int m = 1; m <= 12; ++m)
                for (int n = 1; n <= 4; ++n) months.push_back(m * 16 + n);
            RandomSource r = seededRandom(uint64_t(pd * 64 + pe + 1));
            for (std::size_t i = months.size() - 1; i > 0; --i) std::swap(months[i], months[r() % (i + 1)]);
            std::vector<int> deck(50, 0);
            deck[std::size_t(pd)] = 0xD0;
            deck[std::size_t(pe)] = 0xE0;
            std::size_t next = 0;
            for (int& code : deck)
                if (code == 0) code = months[next++];

            TableFixture t;
            GameDesk* d = t.desk;
            DealWatch watch;
            watch.d = d;
            d->setObserver(&watch);
            d->nextFirstPlayer = (pd + pe) % 2;
            t.deal(deck);
            std::string why;
            bool ended = playToTheEnd(t, why);
            d->setObserver(nullptr);
            ASSERT_TRUE(ended) << why;
            ASSERT_TRUE(watch.failures.empty()) << watch.failures.front();
            EXPECT_EQ(watch.finished, 1);
            if (watch.redeals == 0 && watch.turnsBegun > 0) {
                // A bonus card dealt to the desk is the leader's before the first turn; the desk keeps
                // eight month cards.
                auto has = [&](int code) {
                    return std::count(watch.leaderSkinsAtFirstTurn.begin(), watch.leaderSkinsAtFirstTurn.end(), code) > 0;
                };
                auto onDesk = [](int place) { return place >= 20 && place <= 27; };
                EXPECT_TRUE(!onDesk(pd) || has(0xD0));
                EXPECT_TRUE(!onDesk(pe) || has(0xE0));
                EXPECT_EQ(watch.deskAtFirstTurn, 8u);
            }
            ++dealsPlayed;
            if (watch.redeals == 0 && t.human()->hand.empty() && t.computer()->hand.empty()) {
                ++lastTurnReached;
                // Twenty turns; the stock is empty but for a bonus card at its very bottom.
                EXPECT_EQ(watch.settled, 20);
                for (Card* c : d->stock) EXPECT_TRUE(isBonus(c)) << c->id;
                if (!d->stock.empty()) {
                    EXPECT_TRUE(pd == 49 || pe == 49);
                }
            }
        }
    engine::setLogEnabled(true);
    EXPECT_GT(lastTurnReached, 0);
    std::cout << "[ stats    ] " << dealsPlayed << " deals, " << lastTurnReached << " to the last turn\n";
}

// The last replacement flip of the deal turns up the triple-skin card: it goes to the leader too (its
// drawing order at once, its move d + 0.51 s after the flip) and one more card is flipped d + 0.73 s
// after the flip; the first turn begins d' + 0.56 s after that last flip.
TEST(DealBonusCards, ReplacementThatIsABonusCardGoesToTheLeaderOnTime) {
    Table g(1);
    g.t.deal(stackedDeck({}, {}, {0x11, 0x21, 0x31, 0xD0, 0x41, 0x51, 0x61, 0x71}, {0xE0, 0x91}));
    double t0 = clockOf(g.t);
    Card* triple = anyCard(g.d, 0xE0);
    Card* next = anyCard(g.d, 0x91);
    // Stock entries after the deal: 0..21, the top (entry 21) is the triple, entry 20 the next.
    Vec2 top(621 - 0.8f * 21, 1128 + 0.8f * 21), below(621 - 0.8f * 20, 1128 + 0.8f * 20);
    float d1 = top.distance(g.d->deskSlotPos[3]) / 6800;      // the double's slot was freed
    float d2 = below.distance(g.d->deskSlotPos[3]) / 6800;    // and freed again by the triple
    double flip1 = 0.75 + 0.24;
    ASSERT_TRUE(g.t.h.advanceUntil([&] { return g.d->openCard == triple; }, 2));
    EXPECT_NEAR(clockOf(g.t) - t0, flip1, 0.02);
    EXPECT_TRUE(g.t.human()->skinPile.contains(triple));
    EXPECT_EQ(triple->getLocalZOrder(), 162 + 1);
    EXPECT_EQ(g.d->monthDeskCount[14], 0);
    EXPECT_EQ(g.d->slotMonth[3], 0);
    EXPECT_FALSE(g.d->deskCards.contains(triple));

    // It lands on its slot first, then waits there until its move to the second skin place begins.
    g.t.h.advance(flip1 + d1 + 0.50 - (clockOf(g.t) - t0));
    expectNear(triple->getPosition(), g.d->deskSlotPos[3], 0.5f);
    g.t.h.advance(0.23);
    expectNear(triple->getPosition(), g.d->skinSlotPos[1][1], 0.5f);

    ASSERT_TRUE(g.t.h.advanceUntil([&] { return g.d->openCard == next; }, 2));
    EXPECT_NEAR(clockOf(g.t) - t0, flip1 + d1 + 0.73, 0.02);
    ASSERT_TRUE(g.t.h.advanceUntil([&] { return !g.log.turns.empty(); }, 3));
    EXPECT_NEAR(clockOf(g.t) - t0, flip1 + d1 + 0.73 + d2 + 0.56, 0.02);
    EXPECT_EQ(g.log.turns, std::vector<int>{1});
    EXPECT_EQ(g.d->deskCards.size(), 8u);
    EXPECT_EQ(g.d->stock.size(), 20u);
}
