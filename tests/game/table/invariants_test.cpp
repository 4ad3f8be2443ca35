// Many seeded deals played to their end: the computer by its rule, the human by taps on the card the
// same rule would choose, every question answered. After every turn each of the 50 cards is in exactly
// one place, the desk bookkeeping agrees with the desk, the stock holds what the turns played leave,
// and the player to move still holds a card.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "game/TableFixture.h"
#include "panels/GoStopPanel.h"
#include "panels/ScorePanel.h"
#include "panels/SelOnePanel.h"
#include "panels/UsePiPanel.h"

using namespace engine;

namespace {

bool isBonus(const Card* c) { return c->isDoubleSkin() || c->isTripleSkin(); }

struct Checker : GameObserver {
    GameDesk* d = nullptr;
    int settled = 0;  // turns whose captures are settled in this deal
    int turnsBegun = 0;
    std::vector<std::string> failures;
    std::map<std::string, int> events;

    void fail(const std::string& what) {
        if (failures.size() < 20) failures.push_back(what);
    }

    void newDeal() {
        settled = 0;
        turnsBegun = 0;
    }

    void onRedeal() override { newDeal(); }
    void onTurnSettled(int) override { ++settled; }
    void onEvent(int, const std::string& e) override { ++events[e]; }
    void onTurnBegin(int player) override {
        ++turnsBegun;
        check("turn " + std::to_string(turnsBegun));
        if (d->players.at(player)->hand.empty()) fail("the player to move holds no card");
    }
    void onDealFinished(int result) override {
        ++events["result " + std::to_string(result)];
        check("end of the deal", false);
        bool handsEmpty = d->players.at(0)->hand.empty() && d->players.at(1)->hand.empty();
        if (!handsEmpty) return;
        if (settled != 20) fail("the deal ended after " + std::to_string(settled) + " turns");
        // The last flip empties the stock, except for a bonus card lying at its very bottom: every
        // other card is drawn before it, and no turn is left to reach it.
        for (Card* c : d->stock)
            if (!isBonus(c)) fail("the last turn left a month card in the stock");
        if (!d->stock.empty()) ++events["bonus card left at the bottom of the stock"];
    }

    int deskMonth(Card* c) const {
        if (c->isDoubleSkin()) return d->doubleBonusOnDesk ? d->doubleBonusMonth : -1;
        if (c->isTripleSkin()) return d->tripleBonusOnDesk ? d->tripleBonusMonth : -1;
        return c->getMonth();
    }

    void check(const std::string& when, bool stockToo = true) {
        std::ostringstream where;
        where << when << ": ";
        std::map<Card*, int> seen;
        int bonusPlaced = 0;
        auto add = [&](const RefList<Card>& list, bool pileOrDesk) {
            for (Card* c : list) {
                if (c->isBomb()) continue;
                ++seen[c];
                if (pileOrDesk && isBonus(c)) ++bonusPlaced;
            }
        };
        add(d->stock, false);
        add(d->deskCards, true);
        for (Player* p : d->players) {
            add(p->hand, false);
            add(p->lightPile, true);
            add(p->pointPile, true);
            add(p->stripPile, true);
            add(p->skinPile, true);
            for (auto* pile : {&p->lightPile, &p->pointPile, &p->stripPile, &p->skinPile, &d->deskCards, &d->stock})
                for (Card* c : *pile)
                    if (c->isBomb()) fail(where.str() + "a dummy card outside a hand");
        }
        if (seen.size() != 50) fail(where.str() + std::to_string(seen.size()) + " cards placed");
        for (Card* c : d->allCards) {
            auto it = seen.find(c);
            if (it == seen.end()) fail(where.str() + "a card is nowhere");
            else if (it->second != 1) fail(where.str() + "a card is in " + std::to_string(it->second) + " places");
        }

        std::array<int, 15> counted{};
        for (Card* c : d->deskCards) {
            int m = deskMonth(c);
            if (m < 1 || m > 14) {
                fail(where.str() + "a desk card without a month");
                continue;
            }
            ++counted[m];
        }
        for (int m = 0; m < 15; ++m) {
            if (counted[m] != d->monthDeskCount[m])
                fail(where.str() + "month " + std::to_string(m) + " counted " + std::to_string(d->monthDeskCount[m]) +
                     ", lies " + std::to_string(counted[m]));
            int slots = 0;
            for (int s : d->slotMonth) slots += s == m ? 1 : 0;
            if (m > 0 && counted[m] > 0 && slots != 1) fail(where.str() + "month " + std::to_string(m) + " in " +
                                                             std::to_string(slots) + " slots");
            if (m > 0 && counted[m] == 0 && slots != 0) fail(where.str() + "a slot holds an absent month");
        }

        // 22 cards after the deal; each settled turn flipped one month card; each bonus card that is
        // out of the stock and the hands caused one further draw.
        int expected = 22 - settled - bonusPlaced;
        if (stockToo && int(d->stock.size()) != expected)
            fail(where.str() + "stock " + std::to_string(d->stock.size()) + ", expected " + std::to_string(expected));
    }
};

}  // namespace

TEST(TableInvariants, SeededDealsPlayedToTheirEnd) {
    engine::setLogEnabled(false);
    TableFixture t;
    GameDesk* d = t.desk;
    Checker checker;
    checker.d = d;
    d->setObserver(&checker);
    const int deals = 150;
    int taps = 0, answers = 0;
    for (int seed = 1; seed <= deals; ++seed) {
        SCOPED_TRACE(seed);
        d->setRandomSource(seededRandom(uint64_t(seed) * 7919));
        checker.newDeal();
        if (seed == 1) {
            t.deal();
        } else {
            // The result panel is closed and the table's again button starts the next deal.
            d->scorePanel->onBtnClose(nullptr);
            t.h.runUntilIdle(5);
            d->menuAgainBtnCallback(d->againButton);
            ASSERT_EQ(d->gameState, 1);
        }
        double begun = t.h.now();
        int goes = 0;
        while (d->gameState != 2) {
            ASSERT_LT(t.h.now() - begun, 600) << "the deal does not end";
            t.h.runUntilIdle(60);
            if (d->gameState == 2) break;
            using Q = GameDesk::Question;
            switch (d->pendingQuestion) {
            case Q::OutChoice:
                d->chosenOutTarget = seed % 2 ? d->outChoicePanel->leftCard : d->outChoicePanel->rightCard;
                d->afterSelOutCard();
                d->outChoicePanel->unshow();
                ++answers;
                continue;
            case Q::OpenChoice:
                d->chosenOpenTarget = seed % 2 ? d->openChoicePanel->rightCard : d->openChoicePanel->leftCard;
                d->afterSelOpenCard();
                d->openChoicePanel->unshow();
                ++answers;
                continue;
            case Q::September:
                if (seed % 3) d->onYes();
                else d->onNo();
                ++answers;
                continue;
            case Q::GoStop:
                if (goes++ < seed % 4) d->onGo();
                else d->onStop();
                ++answers;
                continue;
            case Q::None: break;
            }
            if (d->turnPlayer == 1 && d->handPlayable && !d->touchLocked) {
                Card* c = d->ruleOutCard(1);
                ASSERT_NE(c, nullptr);
                std::size_t before = t.human()->hand.size();
                t.tapCard(c);
                ASSERT_LT(t.human()->hand.size(), before + (c->isDoubleSkin() || c->isTripleSkin() ? 1 : 0))
                    << "the tap did not play the card";
                ++taps;
                continue;
            }
            FAIL() << "the game waits for nothing it can be given (turn " << d->turnPlayer << ")";
        }
        ASSERT_TRUE(checker.failures.empty()) << checker.failures.front();
    }
    engine::setLogEnabled(true);
    std::ostringstream stats;
    for (auto& [name, n] : checker.events) stats << name << " " << n << "; ";
    std::cout << "[ stats    ] " << deals << " deals, " << taps << " taps, " << answers << " answers: " << stats.str()
              << "\n";
    // The seeds reach the special plays.
    EXPECT_GT(checker.events["bonus"], 0);
    EXPECT_GT(checker.events["bomb"] + checker.events["shake"], 0);
}
