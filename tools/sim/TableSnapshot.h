// The table's game state as the rules core's plain state: codes of its card objects, the desk
// bookkeeping, both players' hands, piles and counters, the deal's flags and the last payment. The
// simulator's checks and log lines read a table through it, so one checker serves both the table and
// the core.
#pragma once

#include "rules/GameState.h"

class GameDesk;

namespace sim {

rules::State snapshot(const GameDesk& desk);

// Whether the table's cards and counters are those of `core` (what rules::checkMirror compares),
// looked at in place, without a snapshot.
bool mirrors(const GameDesk& desk, const rules::State& core);
// The question the table waits for, as the rules name it.
rules::Question snapshotQuestion(const GameDesk& desk);

}  // namespace sim
