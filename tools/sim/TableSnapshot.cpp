#include "TableSnapshot.h"

#include "cards/Card.h"
#include "players/Player.h"
#include "table/GameDesk.h"

namespace sim {

namespace {

template <int N>
void copyCodes(const engine::RefList<Card>& from, rules::CardList<N>& to) {
    to.clear();
    for (Card* c : from) to.push(rules::Code(c->id & 0xFF));
}

rules::Question question(GameDesk::Question q) {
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

bool mirrors(const GameDesk& d, const rules::State& s) { return d.mirrorsRules(s); }

rules::Question snapshotQuestion(const GameDesk& d) { return question(d.pendingQuestion); }

rules::State snapshot(const GameDesk& d) {
    rules::State s;
    for (std::size_t i = 0; i < s.cardCodes.size() && i < d.allCards.size(); ++i) {
        const Card* c = d.allCards[i];
        s.cardCodes[i] = rules::Code(c->id & 0xFF);
        if (c->isMumTenPoint()) s.septemberAsSkin = c->asSkin;
    }
    copyCodes(d.stock, s.stock);
    copyCodes(d.deskCards, s.desk);
    for (std::size_t i = 0; i < 15; ++i) {
        s.monthDeskCount[i] = int8_t(d.monthDeskCount[i]);
        s.slotMonth[i] = int8_t(d.slotMonth[i]);
    }
    for (std::size_t i = 0; i < 2 && i < d.players.size(); ++i) {
        const Player* p = d.players[i];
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
    s.turnPlayer = d.turnPlayer;
    s.gameState = d.gameState;
    s.nextFirstPlayer = d.nextFirstPlayer;
    s.humanWon = d.humanWon;
    s.fourOfMonthEnd = d.fourOfMonthEnd;
    s.playedCard = d.playedCard ? rules::Code(d.playedCard->id & 0xFF) : 0;
    s.openCard = d.openCard ? rules::Code(d.openCard->id & 0xFF) : 0;
    s.doubleBonusOnDesk = d.doubleBonusOnDesk;
    s.tripleBonusOnDesk = d.tripleBonusOnDesk;
    s.doubleBonusMonth = int8_t(d.doubleBonusMonth);
    s.tripleBonusMonth = int8_t(d.tripleBonusMonth);
    s.bonusDealtCount = d.bonusDealtCount;
    s.skinToTake = d.skinToTake;
    s.baseScore = d.baseScore;
    s.doubleCount = d.doubleCount;
    s.meoungDda = d.meoungDda;
    s.piBak = d.piBak;
    s.guangBak = d.guangBak;
    s.goBak = d.goBak;
    s.paidAmount = d.paidAmount;
    s.paymentCapped = d.paymentCapped;
    s.question = question(d.pendingQuestion);
    return s;
}

}  // namespace sim
