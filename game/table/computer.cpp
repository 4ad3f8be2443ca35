// The computer's choices. At the classic level it has no strategy beyond fixed rules: the first hand
// card that matches a desk card, else the triple-skin bonus card, else the double-skin one, else the
// last card of the hand; its other choices (which desk card to take, the September animal, Go or
// Stop) are made where those questions arise. At the strong level it looks ahead (strong/LookAhead.h)
// and the same places ask it instead.
//
// Pacing at the strong level. The timed steps of the turn do not change: the card is thought out
// during the computer's one-second pause, on a worker thread (or in slices, one per frame, where
// there are no threads); each later answer of the turn starts thinking the moment the rules reach its
// question and is waited for when the table asks. Should the thinking be late, the table waits for it
// inside the call-back: a frame is late then, never a step of the game.
#include "app/GameApp.h"
#include "cards/Card.h"
#include "players/Player.h"
#include "rules/GameState.h"
#include "strong/StrongSeat.h"
#include "table/GameDesk.h"

using namespace engine;

Card* GameDesk::getComputerOutCard() {
    Card* classic = ruleOutCard(0);
    if (!strongPlays() || !classic) return classic;
    Player* computer = players[0];
    int fallback = int(computer->hand.indexOf(classic));
    int index = strongAnswer(int(rules::Question::Card), fallback);
    if (index < 0 || std::size_t(index) >= computer->hand.size()) return classic;
    return computer->hand.at(std::size_t(index));
}

Card* GameDesk::ruleOutCard(int player) const {
    if (player < 0 || std::size_t(player) >= players.size()) return nullptr;
    const Player* p = players[std::size_t(player)];
    if (p->hand.empty()) return nullptr;
    Card* triple = nullptr;
    Card* dbl = nullptr;
    for (Card* card : p->hand) {
        if (card->isTripleSkin()) {
            if (!triple) triple = card;
            continue;
        }
        if (card->isDoubleSkin()) {
            if (!dbl) dbl = card;
            continue;
        }
        // isSameMonth never matches a bomb dummy or a bonus card on the desk.
        for (Card* onDesk : deskCards)
            if (card->isSameMonth(onDesk)) return card;
    }
    if (triple) return triple;
    if (dbl) return dbl;
    return p->hand.back();
}

// --- the strong level -------------------------------------------------------------------------------

namespace {

// The seed of the strong computer's stream: the application's (from the run's seed), else unseeded.
uint64_t thinkingSeed() {
    if (GameApp* app = GameApp::getInstance(); app && app->thinkingSeed) return *app->thinkingSeed;
    RandomSource system = systemRandom();
    return uint64_t(system()) << 32 | system();
}

template <int N>
void copyCodes(const RefList<Card>& cards, rules::CardList<N>& out) {
    out.clear();
    for (Card* c : cards) out.push(rules::Code(c->id));
}

}  // namespace

void GameDesk::strongTurnBegins() {
    if (level != ComputerLevel::Strong || gameState != 1 || players.size() < 2 || players[0]->hand.empty()) return;
    if (!strongSeat) strongSeat = std::make_unique<strong::StrongSeat>(0, thinkingSeed(), thinkingMode);
    strong::Knowledge knowledge;
    knowledge.shown = shownCards;
    strongSeat->asked(rulesState(), knowledge);
    if (strongSeat->thinker().mode() != Thinker::Mode::Slices) return;
    // Without threads the thinking is done a slice per frame; whatever is left when the card is due is
    // done then.
    if (!thinkingNode) {
        auto node = Node::create();
        addChild(node.get());
        thinkingNode = node.get();
    }
    if (thinkingNode->getNumberOfRunningActions() == 0)
        thinkingNode->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(1.0f / 60), CallFunc::create([this] {
                if (strongSeat) strongSeat->thinker().slice(kThinkingSlice);
            }))));
}

int GameDesk::strongAnswer(int question, int fallback, int codeA, int codeB) {
    if (!strongPlays()) return fallback;
    return strongSeat->answer(rules::Question(question), fallback, rules::Code(codeA), rules::Code(codeB));
}

uint64_t GameDesk::strongFallbacks() const { return strongSeat ? strongSeat->fallbacks() : 0; }

void GameDesk::noteShake(int player, Card* played) {
    if (player < 0 || player > 1 || std::size_t(player) >= players.size() || !played) return;
    strong::Knowledge k;
    k.shown = shownCards;
    for (Card* c : players[std::size_t(player)]->hand)
        if (c->isSameMonth(played)) k.shown[std::size_t(player)] |= uint64_t(1) << strong::deckIndex(rules::Code(c->id));
    shownCards = k.shown;
}

rules::State GameDesk::rulesState() const {
    rules::State s;
    for (std::size_t i = 0; i < allCards.size() && i < s.cardCodes.size(); ++i)
        s.cardCodes[i] = rules::Code(allCards[i]->id);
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
    for (Card* c : allCards)
        if (c->id == rules::kSeptemberAnimal) s.septemberAsSkin = c->asSkin;
    s.turnPlayer = turnPlayer;
    s.gameState = gameState;
    s.nextFirstPlayer = nextFirstPlayer;
    s.humanWon = humanWon;
    s.fourOfMonthEnd = fourOfMonthEnd;
    s.playedCard = playedCard ? rules::Code(playedCard->id) : 0;
    s.openCard = openCard ? rules::Code(openCard->id) : 0;
    s.doubleBonusOnDesk = doubleBonusOnDesk;
    s.tripleBonusOnDesk = tripleBonusOnDesk;
    s.doubleBonusMonth = int8_t(doubleBonusMonth);
    s.tripleBonusMonth = int8_t(tripleBonusMonth);
    s.bonusDealtCount = bonusDealtCount;
    s.skinToTake = 0;
    s.captureK = 1;
    s.bombDummiesFor = -1;
    s.next = rules::Step::None;
    s.question = rules::Question::Card;
    s.recount();  // what the steps keep counted: the desk's months, the piles' sums
    return s;
}
