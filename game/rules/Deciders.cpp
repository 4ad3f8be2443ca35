#include "rules/Deciders.h"

#include <optional>

namespace rules {

bool decide(State& s, Decider& d, Events* ev) {
    const int p = s.turnPlayer;
    switch (s.question) {
    case Question::None: return false;
    case Question::Card: return playCard(s, d.chooseCard(s, p), ev);
    case Question::OutChoice:
    case Question::OpenChoice: return choose(s, d.chooseDeskCard(s, p), ev);
    case Question::September: return answerSeptember(s, d.septemberAsSkin(s, p), ev);
    case Question::GoStop: return answerGoStop(s, d.callGo(s, p), ev);
    }
    return false;
}

int playDeal(State& s, RandomDraw draw, Decider& computer, Decider& human, Events* ev, StepListener* listener) {
    // A deal of 20 turns takes about 200 steps; far more means it went round in circles.
    constexpr int kStepLimit = 5000;
    std::optional<Events> local;  // only when a listener wants events the caller does not keep
    Events* out = ev ? ev : (listener ? &local.emplace() : nullptr);
    if (s.gameState != kDealPlaying) {
        if (out) out->clear();
        newDeal(s, draw, out);
        if (listener) listener->afterStep(s, *out);
    }
    for (int steps = 0; steps < kStepLimit; ++steps) {
        if (s.gameState == kDealFinished) return s.result;
        if (out) out->clear();
        bool ran;
        if (s.question != Question::None) ran = decide(s, s.turnPlayer == kComputer ? computer : human, out);
        else ran = advance(s, draw, out);
        if (!ran) return kStalled;
        if (listener) listener->afterStep(s, *out);
    }
    return kStalled;
}

}  // namespace rules
