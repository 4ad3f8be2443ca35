// Many seeded deals played to their end: the computer by its rule, the human by taps on the card the
// same rule would choose, every question answered (both choice cards, yes and no, Go and Stop). At the
// start of every turn and at every deal's end the rules' checker finds every rule kept, the core counts
// the table's points, the core's payment is what the table paid, and the player to move holds a card.
#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "TableSnapshot.h"
#include "game/TableFixture.h"
#include "panels/GoStopPanel.h"
#include "panels/ScorePanel.h"
#include "panels/SelOnePanel.h"
#include "panels/UsePiPanel.h"
#include "rules/Invariants.h"

using namespace engine;

namespace {


// Checks the table with the rules' own checker (rules/Invariants.h) on a snapshot of its state: every
// rule at the start of every turn, and the deal's end.
struct Checker : GameObserver {
    GameDesk* d = nullptr;
    int settled = 0;  // turns whose captures are settled in this deal
    int turnsBegun = 0;
    rules::DealProgress progress;
    std::vector<std::string> failures;
    std::map<std::string, int> events;

    void fail(const std::string& what) {
        if (failures.size() < 20) failures.push_back(what);
    }

    void newDeal() {
        settled = 0;
        turnsBegun = 0;
        progress.turns[0] = progress.turns[1] = 0;
        progress.initialMoney = int64_t(d->players.at(0)->score) + d->players.at(1)->score;
        for (int i = 0; i < 2; ++i) progress.scoresBefore[i] = d->players.at(std::size_t(i))->score;
    }

    void report(const std::string& when, std::vector<std::string>& found) {
        for (const std::string& f : found) fail(when + ": " + f);
        found.clear();
    }

    void onRedeal() override {
        settled = 0;
        turnsBegun = 0;
        progress.turns[0] = progress.turns[1] = 0;
    }
    void onTurnSettled(int player) override {
        ++settled;
        ++progress.turns[player];
    }
    void onEvent(int, const std::string& e) override { ++events[e]; }
    // The core's point count is the table's.
    void samePoints(const rules::State& s, const std::string& when) {
        for (int i = 0; i < 2; ++i)
            if (rules::cardPoints(s, i) != d->players.at(std::size_t(i))->getCardPoints())
                fail(when + ": player " + std::to_string(i) + " has " +
                     std::to_string(d->players.at(std::size_t(i))->getCardPoints()) + " points, the core counts " +
                     std::to_string(rules::cardPoints(s, i)));
    }

    void onTurnBegin(int player) override {
        ++turnsBegun;
        std::vector<std::string> found;
        rules::State s = sim::snapshot(*d);
        rules::checkTurn(s, progress, found);
        report("turn " + std::to_string(turnsBegun), found);
        samePoints(s, "turn " + std::to_string(turnsBegun));
        if (d->players.at(player)->hand.empty()) fail("the player to move holds no card");
    }
    void onDealFinished(int result) override {
        ++events["result " + std::to_string(result)];
        std::vector<std::string> found;
        rules::State s = sim::snapshot(*d);
        rules::checkDealEnd(s, result, progress, found);
        report("end of the deal", found);
        samePoints(s, "end of the deal");
        // The core's payment of this deal, from the totals before it, is what the table paid.
        rules::State before = s;
        for (int i = 0; i < 2; ++i) before.players[std::size_t(i)].score = progress.scoresBefore[i];
        rules::Payment pay = rules::payment(before, result);
        if (pay.baseScore != d->baseScore || pay.doubleCount != d->doubleCount || pay.amount != d->paidAmount ||
            pay.capped != d->paymentCapped || pay.goBak != d->goBak || pay.piBak != d->piBak ||
            pay.guangBak != d->guangBak || pay.meoungDda != d->meoungDda || (pay.winner == 1) != d->humanWon)
            fail("the core pays base " + std::to_string(pay.baseScore) + " x2^" + std::to_string(pay.doubleCount) +
                 " = " + std::to_string(pay.amount) + ", the table paid base " + std::to_string(d->baseScore) +
                 " x2^" + std::to_string(d->doubleCount) + " = " + std::to_string(d->paidAmount));
        bool handsEmpty = d->players.at(0)->hand.empty() && d->players.at(1)->hand.empty();
        if (!handsEmpty) return;
        if (settled != 20) fail("the deal ended after " + std::to_string(settled) + " turns");
        if (!d->stock.empty()) ++events["bonus card left at the bottom of the stock"];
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
