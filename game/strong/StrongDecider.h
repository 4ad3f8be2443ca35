// The strong computer as a decider of the rules core, for whole deals played on the plain state (the
// simulator's rules-only runs, the strength benchmark). It hears every step of the deal to know what
// the other seat has shown (a shake).
#pragma once

#include "rules/Deciders.h"
#include "strong/LookAhead.h"

namespace strong {

class StrongDecider final : public rules::Decider, public rules::StepListener {
public:
    StrongDecider(int seat, uint64_t seed, Budget budget = {}) : player_(seat, seed, budget) {}

    int chooseCard(const rules::State& s, int) override { return player_.decide(s, knowledge_); }
    int chooseDeskCard(const rules::State& s, int) override { return player_.decide(s, knowledge_); }
    bool septemberAsSkin(const rules::State& s, int) override { return player_.decide(s, knowledge_) != 0; }
    bool callGo(const rules::State& s, int) override { return player_.decide(s, knowledge_) != 0; }
    void afterStep(const rules::State& s, const rules::Events& ev) override { knowledge_.observe(s, ev); }

    const Knowledge& knowledge() const { return knowledge_; }
    uint64_t decisions() const { return player_.decisions(); }

private:
    StrongPlayer player_;
    Knowledge knowledge_;
};

// The classic computer on either seat: its card rule on the seat's own hand, the earlier desk card,
// double junk, and Stop when the other seat has more than 4 points (the rules core's ClassicComputer
// reads the human's points, which is the other seat only from the computer's seat).
class ClassicSeat final : public rules::Decider {
public:
    int chooseCard(const rules::State& s, int player) override { return rules::classicCardIndex(s, player); }
    int chooseDeskCard(const rules::State&, int) override { return 0; }
    bool septemberAsSkin(const rules::State&, int) override { return true; }
    bool callGo(const rules::State& s, int player) override { return rules::cardPoints(s, 1 - player) <= 4; }
};

// Passes every step on to two listeners (either may be null).
class BothListeners final : public rules::StepListener {
public:
    BothListeners(rules::StepListener* a, rules::StepListener* b) : a_(a), b_(b) {}
    void afterStep(const rules::State& s, const rules::Events& ev) override {
        if (a_) a_->afterStep(s, ev);
        if (b_) b_->afterStep(s, ev);
    }

private:
    rules::StepListener* a_;
    rules::StepListener* b_;
};

}  // namespace strong
