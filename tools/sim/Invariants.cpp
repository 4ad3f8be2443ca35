#include "Invariants.h"

#include "TableSnapshot.h"
#include "table/GameDesk.h"

namespace sim {

// After a turn and after a deal the table's cards and counters also mirror the rules' own state that
// the table follows (looked at in place; a snapshot only to say where they differ). The rules are then
// checked on that state, which is the table's.
void checkTurn(const GameDesk& desk, const DealProgress& progress, std::vector<std::string>& out) {
    const rules::State& core = desk.rulesCore();
    const bool mirrored = mirrors(desk, core);
    // The question the rules have open is asked of the table's own (a hand card waits in the rules).
    if (!mirrored || core.question != snapshotQuestion(desk)) {
        const rules::State shown = snapshot(desk);
        if (!mirrored) checkMirror(shown, core, out);
        rules::checkTurn(shown, progress, out);
        return;
    }
    rules::checkTurn(core, progress, out);
}

void checkMoment(const GameDesk& desk, const DealProgress& progress, bool dealing, std::vector<std::string>& out) {
    rules::checkMoment(snapshot(desk), progress, dealing, out);
}

void checkDealEnd(const GameDesk& desk, int result, const DealProgress& progress, std::vector<std::string>& out) {
    const rules::State& core = desk.rulesCore();
    const bool mirrored = mirrors(desk, core);
    if (!mirrored || core.question != snapshotQuestion(desk)) {
        const rules::State shown = snapshot(desk);
        if (!mirrored) checkMirror(shown, core, out);
        rules::checkDealEnd(shown, result, progress, out);
        return;
    }
    rules::checkDealEnd(core, result, progress, out);
}

}  // namespace sim
