#include "Invariants.h"

#include "TableSnapshot.h"
#include "table/GameDesk.h"

namespace sim {

// After a turn and after a deal the table's cards and counters also mirror the rules' own state.
void checkTurn(const GameDesk& desk, const DealProgress& progress, std::vector<std::string>& out) {
    const rules::State shown = snapshot(desk);
    rules::checkTurn(shown, progress, out);
    rules::checkMirror(shown, desk.rulesCore(), out);
}

void checkMoment(const GameDesk& desk, const DealProgress& progress, bool dealing, std::vector<std::string>& out) {
    rules::checkMoment(snapshot(desk), progress, dealing, out);
}

void checkDealEnd(const GameDesk& desk, int result, const DealProgress& progress, std::vector<std::string>& out) {
    const rules::State shown = snapshot(desk);
    rules::checkDealEnd(shown, result, progress, out);
    rules::checkMirror(shown, desk.rulesCore(), out);
}

}  // namespace sim
