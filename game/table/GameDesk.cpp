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
#include "strong/StrongSeat.h"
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
// and number displays) go with the node's children. The strong computer's thinking is waited for.
GameDesk::~GameDesk() = default;

// --- the table as the rules' state -----------------------------------------------------------------

namespace {

template <int N>
void copyCodes(const RefList<Card>& from, rules::CardList<N>& to) {
    to.clear();
    for (Card* c : from) to.push(rules::Code(c->id & 0xFF));
}

template <int N>
bool sameCodes(const RefList<Card>& cards, const rules::CardList<N>& codes) {
    if (int(cards.size()) != codes.size()) return false;
    for (int i = 0; i < codes.size(); ++i)
        if (rules::Code(cards[std::size_t(i)]->id & 0xFF) != codes[i]) return false;
    return true;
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
    s.baseScore = baseScore;
    s.doubleCount = doubleCount;
    s.meoungDda = meoungDda;
    s.piBak = piBak;
    s.guangBak = guangBak;
    s.goBak = goBak;
    s.paidAmount = paidAmount;
    s.paymentCapped = paymentCapped;
    // As when a hand card is asked for: nothing owed or numbered yet in this turn.
    s.skinToTake = 0;
    s.captureK = 1;
    s.bombDummiesFor = -1;
    s.next = rules::Step::None;
    s.question = rules::Question::Card;
    s.recount();  // the desk's month counts and the piles' sums the steps keep
    return s;
}

const rules::State& GameDesk::handsAndDeskState() const {
    // The rules' own state, when it holds what the table shows (as it does while the table plays by
    // itself); else a copy of the table's hands and desk.
    bool same = players.size() == 2 && sameCodes(deskCards, core.desk);
    for (std::size_t i = 0; same && i < 15; ++i) same = monthDeskCount[i] == core.monthDeskCount[i];
    for (std::size_t i = 0; same && i < 2; ++i) same = sameCodes(players[i]->hand, core.players[i].hand);
    if (same) return core;
    rules::State& s = handsAndDesk;
    copyCodes(deskCards, s.desk);
    s.recountDesk();
    for (std::size_t i = 0; i < 15; ++i) {
        s.monthDeskCount[i] = int8_t(monthDeskCount[i]);
        s.slotMonth[i] = int8_t(slotMonth[i]);
    }
    for (std::size_t i = 0; i < 2 && i < players.size(); ++i) copyCodes(players[i]->hand, s.players[i].hand);
    return s;
}

bool GameDesk::mirrorsRules(const rules::State& s) const {
    const GameDesk& d = *this;
    if (d.players.size() != 2) return false;
    if (!sameCodes(d.stock, s.stock) || !sameCodes(d.deskCards, s.desk)) return false;
    for (std::size_t i = 0; i < 15; ++i)
        if (d.monthDeskCount[i] != s.monthDeskCount[i] || d.slotMonth[i] != s.slotMonth[i]) return false;
    for (std::size_t i = 0; i < 2; ++i) {
        const Player* p = d.players[i];
        const rules::PlayerState& q = s.players[i];
        if (!sameCodes(p->hand, q.hand) || !sameCodes(p->lightPile, q.lightPile) || !sameCodes(p->pointPile, q.pointPile) ||
            !sameCodes(p->stripPile, q.stripPile) || !sameCodes(p->skinPile, q.skinPile))
            return false;
        if (p->goCount != q.goCount || p->goThreshold != q.goThreshold || p->bombCount != q.bombCount ||
            p->mumDecided != q.mumDecided || p->score != q.score || p->pressedCount != q.pressedCount ||
            p->shakeCount != q.shakeCount || p->firstTurnPressed != q.firstTurnPressed ||
            p->secondTurnPressed != q.secondTurnPressed || p->firstTurnTtadak != q.firstTurnTtadak ||
            p->firstTurnKiss != q.firstTurnKiss)
            return false;
    }
    if (const Card* animal = cardOf[rules::kSeptemberAnimal]; animal && animal->asSkin != s.septemberAsSkin) return false;
    auto code = [](const Card* c) { return c ? rules::Code(c->id & 0xFF) : rules::Code(0); };
    return d.turnPlayer == s.turnPlayer && d.gameState == s.gameState && d.nextFirstPlayer == s.nextFirstPlayer &&
           code(d.playedCard) == s.playedCard && code(d.openCard) == s.openCard &&
           d.doubleBonusOnDesk == s.doubleBonusOnDesk && d.doubleBonusMonth == s.doubleBonusMonth &&
           d.tripleBonusOnDesk == s.tripleBonusOnDesk && d.tripleBonusMonth == s.tripleBonusMonth &&
           d.skinToTake == s.skinToTake && d.humanWon == s.humanWon && d.baseScore == s.baseScore &&
           d.doubleCount == s.doubleCount && d.paidAmount == s.paidAmount;
}

void GameDesk::playCoreSounds() {
    for (const rules::Event& e : coreEvents)
        if (e.kind == rules::EventKind::Sound) playSound(rules::soundName(rules::Sound(e.what), e.arg));
}

void GameDesk::resyncCore(rules::Question question) {
    if (mirrorsRules(core)) {
        core.question = question;
        return;
    }
    rules::State s = rulesState();
    s.next = core.next;
    s.question = question;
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
    pay.winner = humanWon ? rules::kHuman : rules::kComputer;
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
