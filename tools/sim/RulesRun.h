// gostop-sim --rules-only: whole deals on the rules core alone, with no table, no clock and no
// settings file written per deal. The computer plays by its classic rule and the scripted human by the
// same rule as in a full-table run (ScriptedHuman.h), so the log lines are the same bytes; the checks
// run after every turn and every deal on the core's own state. Totals are kept in memory and, with
// --data-dir, stored at the end with the keys a full-table run leaves — also after a violation, a stall
// or an interruption (SIGINT, SIGTERM: the run stops after the deal in play).
#pragma once

#include <cstdio>
#include <iosfwd>

#include "Simulator.h"

namespace sim {

void runRulesOnly(const Options& options, Summary& summary, std::FILE* log, std::ostream* progress);

}  // namespace sim
