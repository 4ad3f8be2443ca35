// The simulator's checks of a table: the rules core's checker (rules/Invariants.h) over a snapshot of
// the table's state (TableSnapshot.h). Each appends one line per broken rule to `out`.
#pragma once

#include <string>
#include <vector>

#include "rules/Invariants.h"

class GameDesk;

namespace sim {

using DealProgress = rules::DealProgress;

void checkTurn(const GameDesk& desk, const DealProgress& progress, std::vector<std::string>& out);
void checkMoment(const GameDesk& desk, const DealProgress& progress, bool dealing, std::vector<std::string>& out);
void checkDealEnd(const GameDesk& desk, int result, const DealProgress& progress, std::vector<std::string>& out);

}  // namespace sim
