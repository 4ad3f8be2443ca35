// The table's game state as the rules core's plain state: codes of its card objects, the desk
// bookkeeping, both players' hands, piles and counters, the deal's flags and the last payment. The
// simulator's checks and log lines read a table through it, so one checker serves both the table and
// the core.
#pragma once

#include <string>
#include <vector>

#include "rules/GameState.h"

class GameDesk;

namespace sim {

rules::State snapshot(const GameDesk& desk);

// Whether the table's cards and counters are those of `core` (what checkMirror compares), looked
// at in place, without a snapshot.
bool mirrors(const GameDesk& desk, const rules::State& core);
// The question the table waits for, as the rules name it.
rules::Question snapshotQuestion(const GameDesk& desk);
// "mirror" lines for every field in which the table (as its snapshot) differs from the core's state it
// follows: the hands, the piles, the stock, the desk with slotMonth and monthDeskCount, the bonus
// records, whose turn it is, the deal's state and every player's counters and flags.
void checkMirror(const rules::State& table, const rules::State& core, std::vector<std::string>& out);

}  // namespace sim
