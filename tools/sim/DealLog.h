// The simulator's log lines (one JSON object per line), written from the rules core's plain state:
// the same bytes whether the state is the core's own (--rules-only) or a snapshot of the table.
//   {"type":"turn",...}    per turn: the hand and desk at its start, the out card, the flips, the
//                          captures, the junk taken, the happenings, both players' points at its end;
//   {"type":"deal",...}    per finished deal: result, winner, piles, counters, payment, totals;
//   {"type":"redeal",...}  per void deal (four of a month on the desk).
#pragma once

#include <string>
#include <vector>

#include "rules/GameState.h"

namespace sim {

// What one turn did, gathered while it runs.
struct TurnRecord {
    bool open = false;
    int player = 0;
    int out = -1;  // the out card: the first card played that is not a bonus card
    bool ppuk = false;
    std::vector<int> hand, flips, captured, junk;
    std::vector<const char*> events;  // happening names (static strings)
    std::string desk;                 // the desk at the turn's start, as written

    // A turn of `player` begins on state `s`; the hand and desk are kept when `full` (a log is written).
    void begin(const rules::State& s, int player, bool full);
};

// The desk as the log writes it: [[slot,[codes of its stack in arrival order]],...].
void appendDesk(std::string& out, const rules::State& s);
void turnLine(std::string& out, int deal, int turn, const TurnRecord& t, const rules::State& s);
void dealLine(std::string& out, int deal, int result, const rules::State& s);
void redealLine(std::string& out, int deal);

}  // namespace sim
