// The table's game state as the rules core's plain state: codes of its card objects, the desk
// bookkeeping, both players' hands, piles and counters, the deal's flags and the last payment. The
// simulator's checks and log lines read a table through it, so one checker serves both the table and
// the core.
#pragma once

#include "rules/GameState.h"

class GameDesk;

namespace sim {

rules::State snapshot(const GameDesk& desk);

}  // namespace sim
