#include "Invariants.h"

#include "TableSnapshot.h"

namespace sim {

void checkTurn(const GameDesk& desk, const DealProgress& progress, std::vector<std::string>& out) {
    rules::checkTurn(snapshot(desk), progress, out);
}

void checkMoment(const GameDesk& desk, const DealProgress& progress, bool dealing, std::vector<std::string>& out) {
    rules::checkMoment(snapshot(desk), progress, dealing, out);
}

void checkDealEnd(const GameDesk& desk, int result, const DealProgress& progress, std::vector<std::string>& out) {
    rules::checkDealEnd(snapshot(desk), result, progress, out);
}

}  // namespace sim
