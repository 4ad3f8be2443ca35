// The rules a table must keep between turns, checked by the simulator after every turn and at the end
// of every deal. Each check appends one line per broken rule to `out`, in the form
// "<invariant>: <what was found>", and never changes the table.
#pragma once

#include <string>
#include <vector>

class Card;
class GameDesk;

namespace sim {

// What the simulator counted since the deal was set up, to compare with the table.
struct DealProgress {
    int turns[2] = {0, 0};                // settled turns per player
    long long initialMoney = 0;           // the two totals together when the run began
    int scoresBefore[2] = {100000, 100000};  // the two totals before the deal (the game's defaults unless set)
};

// The desk stack a desk card belongs to: its month, or for a bonus card the month it was laid on
// (13 or 14 when it lies alone).
int stackMonthOf(const GameDesk& desk, const Card* card);

// After a turn's captures (the Go/Stop test about to run):
//  "cards"      every one of the 50 cards lies in exactly one of stock, desk, a hand or a pile;
//  "piles"      every card of a capture pile is of that pile's kind;
//  "desk"       each occupied slot holds one month's stack with monthDeskCount cards, no month has two
//               slots, no count or card is left without a slot;
//  "stock"      the stock holds 22 cards less one per turn played and one per bonus card used so far;
//  "hands"      each hand holds one card per turn its owner has left;
//  "money"      the two totals add up to what they were at the start;
//  "state"      the deal is in progress and no question is left open.
void checkTurn(const GameDesk& desk, const DealProgress& progress, std::vector<std::string>& out);

// At any moment, also in the middle of a turn or a flight (the monkey's check after every event):
// "cards", "piles", "desk" and "money" as above. While a deal is being dealt (`dealing`: its first turn
// has not begun) the eight desk cards lie one to a slot until they are stacked by month, so "desk" is
// left out then.
void checkMoment(const GameDesk& desk, const DealProgress& progress, bool dealing, std::vector<std::string>& out);

// After gameFinish: "cards", "piles", "money", and
//  "result"     the result code is one of the listed ones and agrees with the table (the last turn for
//               -1, a stop above the threshold or a third ppuk for 0 and 1, four of a month dealt into
//               a hand for 3 and -3), the winner and the payment agree with the result: the payment is
//               the amount of the base and the doublings, capped (as the table caps it) to what both
//               totals before the deal can take without leaving the int range, and the winner's
//               total rose by it;
//  "state"      the deal is finished.
void checkDealEnd(const GameDesk& desk, int result, const DealProgress& progress, std::vector<std::string>& out);

}  // namespace sim
