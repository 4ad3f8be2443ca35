// The computer's choices. At the classic level it has no strategy beyond fixed rules, asked of the rules
// core (rules::classicCardIndex): the first hand card that matches a desk card, else the triple-skin
// bonus card, else the double-skin one, else the last card of the hand; its other choices (which desk card to take, the September animal, Go or
// Stop) are made where those questions arise. At the strong level it looks ahead (strong/LookAhead.h)
// and the same places ask it instead.
//
// Pacing at the strong level. The timed steps of the turn do not change: the card is thought out
// during the computer's one-second pause, on a worker thread (or in slices, one per frame, where
// there are no threads); each later answer of the turn starts thinking the moment the rules reach its
// question and is waited for when the table asks. Should the thinking be late, the table waits for it
// inside the call-back: a frame is late then, never a step of the game.
#include "cards/Card.h"
#include "players/Player.h"
#include "rules/GameState.h"
#include "strong/StrongSeat.h"
#include "table/GameDesk.h"

using namespace engine;

Card* GameDesk::getComputerOutCard() {
    Card* classic = ruleOutCard(rules::kComputer);
    if (!strongPlays() || !classic) return classic;
    Player* computer = players[rules::kComputer];
    int fallback = int(computer->hand.indexOf(classic));
    int index = strongAnswer(int(rules::Question::Card), fallback);
    if (index < 0 || std::size_t(index) >= computer->hand.size()) return classic;
    return computer->hand.at(std::size_t(index));
}

Card* GameDesk::ruleOutCard(int player) const {
    if (player < 0 || std::size_t(player) >= players.size()) return nullptr;
    const Player* p = players[std::size_t(player)];
    if (p->hand.empty()) return nullptr;
    // The rule answers with an index: the two bomb dummies share a code.
    int index = rules::classicCardIndex(handsAndDeskState(), player);
    return index >= 0 && std::size_t(index) < p->hand.size() ? p->hand[std::size_t(index)] : nullptr;
}

// --- the strong level -------------------------------------------------------------------------------

namespace {

// The seed of the strong computer's stream: the one handed over (from the run's seed), else unseeded.
uint64_t thinkingSeed(const std::function<std::optional<uint64_t>()>& handedOver) {
    if (handedOver)
        if (std::optional<uint64_t> seed = handedOver()) return *seed;
    RandomSource system = systemRandom();
    return uint64_t(system()) << 32 | system();
}

}  // namespace

void GameDesk::strongTurnBegins() {
    if (level != ComputerLevel::Strong || gameState != rules::kDealPlaying || players.size() < 2 ||
        players[rules::kComputer]->hand.empty())
        return;
    if (!strongSeat) strongSeat = std::make_unique<strong::StrongSeat>(0, thinkingSeed(thinkingSeedOf), thinkingMode);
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
