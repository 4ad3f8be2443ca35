// The rules a deal must keep, checked on the plain state: by the simulator after every turn and
// every deal (on the core's own state, or on a snapshot of the table's), by its monkey after every
// event, and by the tests. Each check appends one line per broken rule to `out`, in the form
// "<invariant>: <what was found>", and never changes the state. Nothing is allocated while all hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rules/GameState.h"

namespace rules {

// What the caller counted since the deal was set up, to compare with the state.
struct DealProgress {
    int turns[2] = {0, 0};          // settled turns per player
    int64_t initialMoney = 0;       // the two totals together when the run began
    int scoresBefore[2] = {100000, 100000};  // the totals before this deal (the game's defaults unless set)
};

// After a turn's captures (the Go/Stop test about to run):
//  "cards"      every one of the 50 cards lies in exactly one of stock, desk, a hand or a pile;
//  "piles"      every card of a capture pile is of that pile's kind, and the sums the steps keep for
//               the piles are the piles' own;
//  "desk"       each occupied slot holds one month's stack with monthDeskCount cards, no month has two
//               slots, no count or card is left without a slot;
//  "stock"      the stock holds 22 cards less one per turn played and one per bonus card used so far;
//  "hands"      each hand holds one card per turn its owner has left;
//  "money"      the two totals add up to what they were at the start;
//  "state"      the deal is in progress and no question is left open.
void checkTurn(const State& s, const DealProgress& progress, std::vector<std::string>& out);

// At any moment, also in the middle of a turn: "cards", "piles", "desk" and "money" as above. While a
// deal is being dealt (`dealing`) the desk cards lie one to a slot until stacked, so "desk" is left out.
void checkMoment(const State& s, const DealProgress& progress, bool dealing, std::vector<std::string>& out);

// After the end of a deal: "cards", "piles", "money", and
//  "result"     the result code is one of the game's and agrees with the state (the last turn for −1,
//               a stop above the threshold or a third ppuk for 0 and 1, four of a month dealt into a
//               hand for 3 and −3), the next leader is the winner, the amount paid is the formula's
//               2^doublings × base × 10 capped (worked out here, from the totals before the deal) to
//               what both totals can take without leaving the int range, and the winner's total rose
//               by it;
//  "state"      the deal is finished.
void checkDealEnd(const State& s, int result, const DealProgress& progress, std::vector<std::string>& out);

}  // namespace rules
