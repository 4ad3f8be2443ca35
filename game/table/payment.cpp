// The end of a deal: winner, base points, the Go adjustment, the doublings, the payment, the result
// panel, the stored totals and deal count, the advertisement rhythm; the ten counters on the table;
// the one-time import of totals kept by an earlier version of the app; the calls into the app's
// activity through the platform bridge (a method that is not there is skipped).
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "cards/Card.h"
#include "panels/ScorePanel.h"
#include "players/Player.h"
#include "table/GameDesk.h"
#include "widgets/Number.h"

using namespace engine;

namespace {

const char* const activityClass = "com/qolm/game/gostop/AppActivity";

PlatformBridge* bridge() {
    Application* app = Application::getInstance();
    return app ? app->getBridge() : nullptr;
}

Settings* settings() {
    Application* app = Application::getInstance();
    return app ? app->getSettings() : nullptr;
}

void callActivity(const char* method) {
    if (PlatformBridge* b = bridge()) b->callStaticVoidMethod(activityClass, method, "()V");
}

}  // namespace

void GameDesk::gameFinish(int result) {
    if (gameState == rules::kDealFinished) return;  // a deal is finished once
    showBanner();
    gameState = rules::kDealFinished;
    pendingQuestion = Question::None;
    for (Card* c : players.at(rules::kComputer)->hand) {
        c->faceDown = false;
        c->update();
        c->showCard();
    }

    Player* computer = players.at(rules::kComputer);
    Player* human = players.at(rules::kHuman);
    // The whole payment, from the rules: winner, base points with the Go adjustment, every doubling,
    // the amount kept inside what both totals can hold.
    const rules::Payment pay = rules::payment(rulesState(), result);
    rules::finishDeal(core, result, nullptr);
    Player* w = players.at(std::size_t(pay.winner));
    Player* l = players.at(std::size_t(1 - pay.winner));
    baseScore = pay.baseScore;
    humanWon = pay.winner == 1;
    nextFirstPlayer = pay.winner;
    playSound(humanWon ? "win" : "lose");

    meoungDda = pay.meoungDda;
    piBak = pay.piBak;
    guangBak = pay.guangBak;
    goBak = pay.goBak;
    doubleCount = pay.doubleCount;
    paidAmount = pay.amount;
    paymentCapped = pay.capped;
    w->earn(paidAmount);
    l->earn(-paidAmount);

    if (scorePanel) scorePanel->show();
    updateNumbers();
    for (Sprite* light : {humanTurnLight, computerTurnLight}) {
        if (!light) continue;
        light->stopAllActions();
        light->setVisible(false);
    }

    if (Settings* s = settings()) {
        // One save for the three values: the totals and the count land in the file together.
        Settings::Batch batch(*s);
        s->setIntegerForKey("score_0", computer->score);
        s->setIntegerForKey("score_1", human->score);
        // The count of finished deals stops at the largest int rather than wrapping to a negative one.
        const int count = s->getIntegerForKey("game_count", 0);
        s->setIntegerForKey("game_count", count < INT_MAX ? count + 1 : count);
    }

    ++interstitialCounter;
    if (interstitialCounter == 1 || interstitialCounter == 4) showInterstitial();
    if (interstitialCounter == 4) interstitialCounter = 1;

    if (observer) observer->onDealFinished(result);
}

void GameDesk::gameOver(Node*, int result) { gameFinish(result); }

static void showValue(const RefList<Number>& list, std::size_t i, int value) {
    if (i >= list.size() || !list[i]) return;
    // A widget shows its value until told otherwise; redrawing the same digits changes nothing.
    if (list[i]->getNumber() != value) list[i]->setNumber(value);
}

void GameDesk::updateNumbers() {
    for (std::size_t i = 0; i < 2 && i < players.size(); ++i) {
        Player* p = players[i];
        showValue(bombShakeNumbers, i, p->bombCount + p->shakeCount);
        showValue(pressedNumbers, i, p->pressedCount);
        showValue(goNumbers, i, p->goCount);
        showValue(pointNumbers, i, p->getCardPoints());
        showValue(scoreNumbers, i, p->score);
    }
}

void GameDesk::getOldScore() {
    PlatformBridge* b = bridge();
    Settings* s = settings();
    if (!b || !s) return;
    const auto self = b->callStaticIntMethod(activityClass, "getSelfScore", "()I");
    const auto enemy = b->callStaticIntMethod(activityClass, "getEnemyScore", "()I");
    if (!self && !enemy) return;
    // The two totals and the deal count are stored whole, in one save: a file holding only some of them
    // is read as damaged.
    Settings::Batch batch(*s);
    s->setIntegerForKey("score_1", self ? *self : s->getIntegerForKey("score_1", 100000));
    s->setIntegerForKey("score_0", enemy ? *enemy : s->getIntegerForKey("score_0", 100000));
    s->setIntegerForKey("game_count", s->getIntegerForKey("game_count", 0));
}

void GameDesk::showInterstitial() { callActivity("showAdInterstitial"); }
void GameDesk::showBanner() { callActivity("showAdBanner"); }
void GameDesk::hideBanner() { callActivity("hideAdBanner"); }
void GameDesk::hideInterstitial() {}
