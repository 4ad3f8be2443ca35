// The table's life: creation, destruction and the timed call-back helper every group of operations
// uses. The random source starts as the system's generator; create takes the application's source
// instead when one is handed over (tests and the simulator pass a seeded one).
#include "table/GameDesk.h"

#include "cards/Card.h"
#include "panels/GoStopPanel.h"
#include "panels/HelpPanel.h"
#include "panels/ScorePanel.h"
#include "panels/SelOnePanel.h"
#include "panels/ShowCardPanel.h"
#include "panels/UsePiPanel.h"
#include "players/Player.h"
#include "widgets/Number.h"
#include "widgets/SoundButton.h"

using namespace engine;

RefPtr<GameDesk> GameDesk::create(RandomSource source) {
    RefPtr<GameDesk> desk(new GameDesk());  // as makeRef, with the source in place before init
    if (source) desk->random = std::move(source);
    if (!desk->init()) return {};
    return desk;
}

GameDesk::GameDesk() : random(systemRandom()) {}

// The lists release the cards, the players and the dummy cards; the layers (with the panels, signs
// and number displays) go with the node's children.
GameDesk::~GameDesk() = default;

// --- the table as the rules' state -----------------------------------------------------------------

namespace {

template <int N>
void copyCodes(const RefList<Card>& from, rules::CardList<N>& to) {
    to.clear();
    for (Card* c : from) to.push(rules::Code(c->id & 0xFF));
}

rules::Question coreQuestion(GameDesk::Question q) {
    switch (q) {
    case GameDesk::Question::None: return rules::Question::None;
    case GameDesk::Question::OutChoice: return rules::Question::OutChoice;
    case GameDesk::Question::OpenChoice: return rules::Question::OpenChoice;
    case GameDesk::Question::September: return rules::Question::September;
    case GameDesk::Question::GoStop: return rules::Question::GoStop;
    }
    return rules::Question::None;
}

}  // namespace

rules::State GameDesk::rulesState() const {
    rules::State s;
    for (std::size_t i = 0; i < s.cardCodes.size() && i < allCards.size(); ++i) {
        const Card* c = allCards[i];
        s.cardCodes[i] = rules::Code(c->id & 0xFF);
        if (c->isMumTenPoint()) s.septemberAsSkin = c->asSkin;
    }
    copyCodes(stock, s.stock);
    copyCodes(deskCards, s.desk);
    for (std::size_t i = 0; i < 15; ++i) {
        s.monthDeskCount[i] = int8_t(monthDeskCount[i]);
        s.slotMonth[i] = int8_t(slotMonth[i]);
    }
    for (std::size_t i = 0; i < 2 && i < players.size(); ++i) {
        const Player* p = players[i];
        rules::PlayerState& q = s.players[i];
        copyCodes(p->hand, q.hand);
        copyCodes(p->lightPile, q.lightPile);
        copyCodes(p->pointPile, q.pointPile);
        copyCodes(p->stripPile, q.stripPile);
        copyCodes(p->skinPile, q.skinPile);
        q.goCount = p->goCount;
        q.goThreshold = p->goThreshold;
        q.bombCount = p->bombCount;
        q.mumDecided = p->mumDecided;
        q.score = p->score;
        q.pressedCount = p->pressedCount;
        q.shakeCount = p->shakeCount;
        q.firstTurnPressed = p->firstTurnPressed;
        q.secondTurnPressed = p->secondTurnPressed;
        q.firstTurnTtadak = p->firstTurnTtadak;
        q.firstTurnKiss = p->firstTurnKiss;
    }
    s.turnPlayer = turnPlayer;
    s.gameState = gameState;
    s.nextFirstPlayer = nextFirstPlayer;
    s.humanWon = humanWon;
    s.fourOfMonthEnd = fourOfMonthEnd;
    s.playedCard = playedCard ? rules::Code(playedCard->id & 0xFF) : 0;
    s.openCard = openCard ? rules::Code(openCard->id & 0xFF) : 0;
    s.doubleBonusOnDesk = doubleBonusOnDesk;
    s.tripleBonusOnDesk = tripleBonusOnDesk;
    s.doubleBonusMonth = int8_t(doubleBonusMonth);
    s.tripleBonusMonth = int8_t(tripleBonusMonth);
    s.bonusDealtCount = bonusDealtCount;
    s.skinToTake = skinToTake;
    s.baseScore = baseScore;
    s.doubleCount = doubleCount;
    s.meoungDda = meoungDda;
    s.piBak = piBak;
    s.guangBak = guangBak;
    s.goBak = goBak;
    s.paidAmount = paidAmount;
    s.paymentCapped = paymentCapped;
    s.captureK = captureK;
    s.question = coreQuestion(pendingQuestion);
    return s;
}

rules::State GameDesk::handsAndDeskState() const {
    rules::State s;
    copyCodes(deskCards, s.desk);
    for (std::size_t i = 0; i < 15; ++i) {
        s.monthDeskCount[i] = int8_t(monthDeskCount[i]);
        s.slotMonth[i] = int8_t(slotMonth[i]);
    }
    for (std::size_t i = 0; i < 2 && i < players.size(); ++i) copyCodes(players[i]->hand, s.players[i].hand);
    return s;
}

void GameDesk::resyncCore() {
    rules::State s = rulesState();
    s.next = core.next;
    s.question = rules::Question::Card;
    s.bombDummiesFor = core.bombDummiesFor;
    s.pendingResult = core.pendingResult;
    s.nextPlayer = core.nextPlayer;
    s.choiceA = core.choiceA;
    s.choiceB = core.choiceB;
    s.result = core.result;
    core = s;
}

rules::Payment GameDesk::shownPayment() const {
    rules::Payment pay;
    pay.winner = humanWon ? 1 : 0;
    if (players.size() == 2) {
        const Player* w = players.at(std::size_t(pay.winner));
        pay.goCount = w->goCount;
        pay.bombs = w->bombCount;
        pay.shakes = w->shakeCount;
    }
    pay.fourOfMonth = fourOfMonthEnd;
    if (!fourOfMonthEnd) {
        if (pay.goCount > 2) pay.goDoubles = pay.goCount - 2;
        else pay.goPoints = pay.goCount;
    }
    pay.baseScore = baseScore;
    pay.points = baseScore - pay.goPoints;
    pay.meoungDda = meoungDda;
    pay.piBak = piBak;
    pay.guangBak = guangBak;
    pay.goBak = goBak;
    pay.doubleCount = doubleCount;
    pay.fullAmount = (int64_t(1) << std::min(std::max(doubleCount, 0), 40)) * baseScore * 10;
    pay.capped = paymentCapped;
    pay.amount = paymentCapped ? paidAmount : int(pay.fullAmount);
    return pay;
}

// --- timed call-backs -------------------------------------------------------------------------------

void GameDesk::after(float delay, std::function<void()> fn) {
    runAction(Sequence::create(DelayTime::create(delay), CallFunc::create(std::move(fn))));
}
