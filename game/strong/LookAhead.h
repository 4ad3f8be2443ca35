// The strong computer: it decides each of its choices by looking ahead. It deals the cards it cannot
// see (the other seat's hand and the order of the stock) at random many times, consistently with
// everything shown so far, plays every candidate answer out on each of those deals with the rules core,
// and takes the answer with the best expected money for itself (the payment with its doublings).
//
// Fairness: a decision is a function of what the seat may know alone — the state with its hidden
// cards put in a fixed order (observe) and the decision's own random stream. Two states that differ
// only in how the unseen cards lie between the other hand and the stock give the same decision.
//
// Noise: every candidate is played out on the same deals, and the classic answer is kept unless
// another beats it, on those deals, by more than the standard error of the difference; otherwise the
// best of several noisy estimates would mostly be the luckiest.
//
// Play-outs: after the candidate, both seats play by the classic rules, with Go/Stop answered as the
// classic computer answers it (Go while the other seat has at most 4 points), so a Go is valued with
// later Go calls in it, not as if every later offer were a Stop.
//
// Sample counts are fixed (never set by a clock), and each decision draws from its own stream, seeded
// from the player's seed and the number of decisions it made before: the same seed gives the same
// decisions on every machine, with threads or without, in every mode.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "rules/GameState.h"
#include "util/Thinker.h"

namespace strong {

using rules::Code;

// The place of a code in the deck order (0..49), or −1 for a bomb dummy and codes outside the deck.
int deckIndex(Code code);

// What each seat has shown of its hand: the two month-mates of a shaken card stay shown while they are
// in the hand. Kept for one deal.
struct Knowledge {
    std::array<uint64_t, 2> shown{};  // bits by deckIndex; [p]: cards p has shown

    void clear() { shown = {}; }
    // Notes what the events of a step showed; a new deal clears what was shown in the last one.
    // `after` is the state once the step has run.
    void observe(const rules::State& after, const rules::Events& events);
    // The player shook with `played`: its month-mates still in that hand are shown.
    void noteShake(const rules::State& after, int player, Code played);
};

// The state as `seat` sees it: the other seat's hand cards that are not shown (bomb dummies and shown
// cards stay where they are) and the whole stock hold the unseen cards in ascending code order; the
// card objects' codes and any stacked deck are cleared. `slots` lists where the unseen cards lie.
struct Observation {
    rules::State state;
    int seat = 0;
    std::array<uint8_t, 12> handSlots{};  // indices in the other seat's hand
    int handSlotCount = 0;
    std::array<Code, 50> pool{};  // the unseen codes, ascending
    int poolSize = 0;
};
Observation observe(const rules::State& s, int seat, const Knowledge& knowledge);

// One random deal of the unseen cards over the observation's slots, consistent with it.
void sampleInto(const Observation& o, rules::State& out, uint64_t& rngState);

// The answer to the open question as the classic computer gives it from `seat`'s side: the card rule,
// the earlier desk card, Yes to the September question, Go while the other seat has at most 4 points.
// Card: a hand index; choice: 0 or 1; September and Go/Stop: 1 yes/go, 0 no/stop.
int classicAnswer(const rules::State& s);

// Plays the deal out from `s` by the classic answers and returns the money `seat` gains (negative: pays).
int playOut(rules::State& s, int seat);

struct Budget {
    int cardSamples = 256;    // deals per hand-card decision (each candidate is played on all of them)
    int answerSamples = 384;  // deals per desk-card choice, September question or Go/Stop
};

// One decision, as a job that can run on a worker or in slices (a unit is one play-out).
class Search : public ThinkingJob {
public:
    // The question open in `s` must be the turn player's (s.turnPlayer), answered from that seat.
    Search(const rules::State& s, const Knowledge& knowledge, uint64_t seed, const Budget& budget);
    bool step(int units) override;
    bool done() const { return done_; }

    // After the job is done: the answer (as classicAnswer gives it).
    int answer() const;
    // The candidates, the classic one among them, and their mean money over the samples.
    struct Candidate {
        int answer = 0;
        double mean = 0;
        double diffMean = 0, diffError = 0;  // against the classic candidate: mean and standard error
    };
    std::vector<Candidate> candidates() const;
    int classic() const { return classic_; }
    int samples() const { return samples_; }

private:
    void applyCandidate(rules::State& s, int answer) const;

    Observation obs_;
    int seat_;
    rules::Question question_;
    int samples_;
    uint64_t rng_;
    std::array<int, 12> answers_{};
    int count_ = 0;
    int classic_ = 0;  // index in answers_
    // Work position: sample i, candidate c.
    int i_ = 0, c_ = 0;
    rules::State sample_;
    std::array<int64_t, 12> sum_{};
    std::array<double, 12> diffSum_{}, diffSq_{};
    std::array<int, 12> thisSample_{};
    bool done_ = false;
};

// The strong player of one seat: one decision after another, each with its own stream.
class StrongPlayer {
public:
    StrongPlayer(int seat, uint64_t seed, Budget budget = {}) : seat_(seat), seed_(seed), budget_(budget) {}
    int seat() const { return seat_; }
    // A search for the question open in `s` (the seat's own); counts as one decision.
    std::shared_ptr<Search> think(const rules::State& s, const Knowledge& knowledge);
    // The same, worked out at once.
    int decide(const rules::State& s, const Knowledge& knowledge);
    uint64_t decisions() const { return count_; }

private:
    int seat_;
    uint64_t seed_;
    Budget budget_;
    uint64_t count_ = 0;
};

}  // namespace strong
