// The strong computer on one seat of a running table: it follows the seat's turn on a copy of the
// rules state (its shadow), so that each of the seat's questions is known the moment the rules reach
// it, and its thinking starts at once — on the worker, or in slices — to be waited for when the table
// asks. The shadow is taken from the table when the seat's card is asked at the start of a turn; the
// rest of the turn follows from the seat's own answers, as the table's steps follow from them.
//
// Should the table ever ask a question the shadow does not hold (a different question, or other
// candidates), the seat gives the caller's classic answer and thinks no more until its next turn.
#pragma once

#include <memory>

#include "strong/LookAhead.h"
#include "util/Thinker.h"

namespace strong {

class StrongSeat {
public:
    StrongSeat(int seat, uint64_t seed, Thinker::Mode mode = Thinker::platformMode(), Budget budget = {});

    int seat() const { return player_.seat(); }
    // One of the seat's questions is open in `now` (at the start of its turn: its card): the shadow
    // starts from it — unless it already stands at this very card question (the card asked again after
    // a bonus card) — and the thinking starts.
    void asked(const rules::State& now, const Knowledge& knowledge);
    // The answer to the seat's question `expected` now open on the table (waits for the thinking);
    // `fallback` (the classic answer) when the shadow holds another question. For a choice, `a` and `b`
    // are the two candidates' codes as the table has them.
    int answer(rules::Question expected, int fallback, Code a = 0, Code b = 0);

    Thinker& thinker() { return thinker_; }
    // The shadow follows the table (false after a question it did not hold, until the next turn).
    bool inStep() const { return valid_; }
    uint64_t decisions() const { return player_.decisions(); }
    // Questions answered by the fallback because the shadow did not hold them.
    uint64_t fallbacks() const { return fallbacks_; }

private:
    // Runs the shadow's automatic steps to its next question (or the deal's end); starts thinking when
    // that question is the seat's.
    void runOn();

    StrongPlayer player_;
    Thinker thinker_;
    rules::State shadow_;
    Knowledge knowledge_;
    std::shared_ptr<Search> search_;
    bool valid_ = false;
    uint64_t fallbacks_ = 0;
};

}  // namespace strong
