#include "strong/StrongSeat.h"

namespace strong {

namespace {

uint32_t noDraw(void*) { return 0; }

bool sameHand(const rules::CardList<12>& a, const rules::CardList<12>& b) {
    if (a.size() != b.size()) return false;
    for (int i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

}  // namespace

StrongSeat::StrongSeat(int seat, uint64_t seed, Thinker::Mode mode, Budget budget)
    : player_(seat, seed, budget), thinker_(mode) {}

void StrongSeat::asked(const rules::State& now, const Knowledge& knowledge) {
    // After a bonus card the shadow already stands at the card asked again, with the drawn card in
    // hand, and its thinking has started.
    if (valid_ && search_ && shadow_.question == rules::Question::Card && shadow_.turnPlayer == seat() &&
        sameHand(shadow_.player(seat()).hand, now.player(seat()).hand))
        return;
    thinker_.finish();
    shadow_ = now;
    knowledge_ = knowledge;
    valid_ = now.question != rules::Question::None && now.turnPlayer == seat();
    search_.reset();
    if (!valid_) return;
    search_ = player_.think(shadow_, knowledge_);
    thinker_.start(search_);
}

int StrongSeat::answer(rules::Question expected, int fallback, Code a, Code b) {
    bool holds = valid_ && search_ && shadow_.question == expected && shadow_.turnPlayer == seat();
    if (holds && (expected == rules::Question::OutChoice || expected == rules::Question::OpenChoice))
        holds = shadow_.choiceA == a && shadow_.choiceB == b;
    if (!holds) {
        ++fallbacks_;
        thinker_.finish();
        search_.reset();
        valid_ = false;
        return fallback;
    }
    thinker_.finish();
    int chosen = search_->answer();
    search_.reset();
    rules::Events* none = nullptr;
    switch (expected) {
    case rules::Question::Card: rules::playCard(shadow_, chosen, none); break;
    case rules::Question::OutChoice:
    case rules::Question::OpenChoice: rules::choose(shadow_, chosen, none); break;
    case rules::Question::September: rules::answerSeptember(shadow_, chosen != 0, none); break;
    case rules::Question::GoStop: rules::answerGoStop(shadow_, chosen != 0, none); break;
    case rules::Question::None: break;
    }
    runOn();
    return chosen;
}

void StrongSeat::runOn() {
    const rules::RandomDraw draw{noDraw, nullptr};
    for (int guard = 0; guard < 4096 && shadow_.gameState == rules::kDealPlaying && shadow_.question == rules::Question::None; ++guard)
        if (!rules::advance(shadow_, draw, nullptr)) break;
    // Only the seat's own questions within its turn are followed; the other seat's turn ends the step.
    valid_ = shadow_.gameState == rules::kDealPlaying && shadow_.turnPlayer == seat() && shadow_.question != rules::Question::None;
    if (!valid_) return;
    search_ = player_.think(shadow_, knowledge_);
    thinker_.start(search_);
}

}  // namespace strong
