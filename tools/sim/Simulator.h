// gostop-sim: plays many deals of the real table on the headless backend, the computer against a
// scripted human (ScriptedHuman.h), checks the table's rules after every turn and every deal
// (Invariants.h), and sums up what happened.
//
// A run: the application is launched with a seeded random source, the splash passes; then the
// scripted human works the game through its controls only: whenever nothing is left to happen on the
// table, it taps the control its rule picks at that control's screen position (the start button, a
// hand card, a panel's button or card, the result panel's play-again button for the next deal). The
// clock is the headless backend's virtual clock: frame by frame, or with --fast from one pending event
// to the next (the same decisions either way, so both give the same log).
//
// A monkey run (Monkey.h) sends random touches, time steps and background switches instead, and checks
// the table after every one of them. A rules-only run (RulesRun.h) plays the same deals on the rules
// core alone, without the table.
//
// The log (--log FILE) has one JSON object per line: a "turn" line per turn, a "deal" line per
// finished deal, a "redeal" line per deal dealt again; codes are card identity codes, index 0 is the
// computer and 1 the human. A monkey run, which quits and launches the game again now and then, writes
// a "launch" line before the lines of each launch (whose deals are numbered from 1 again).
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "table/ComputerLevel.h"
#include "util/Thinker.h"

class GameDesk;
namespace rules {
struct State;
}

namespace sim {

// Who plays the human's seat: the scripted player (ScriptedHuman.h), or either level of the computer.
enum class HumanSeat { Scripted, Classic, Strong };

struct Options {
    int deals = 100;
    uint64_t seed = 1;
    int frameWidth = 1242, frameHeight = 2208;
    bool fast = false;
    std::string dataDir;  // empty: a temporary folder, removed afterwards
    bool json = false;
    std::string logFile;  // empty: no log
    long long monkeyEvents = 0;  // > 0: a monkey run of that many events instead of `deals` deals
    std::string resourcesDir;    // empty: the resources the program was built with
    bool rulesOnly = false;      // whole deals on the rules core alone (RulesRun.h)
    ComputerLevel computer = ComputerLevel::Classic;  // --computer classic|strong
    HumanSeat human = HumanSeat::Scripted;            // --human scripted|classic|strong
    std::optional<Thinker::Mode> thinking;            // --thinking threads|slices (the platform's by default)
    // For tests of the checks themselves: called after every event, before its checks — each tap of
    // the scripted human, each event of a monkey run — with the event's number (from 1) and whether
    // the game is in the background.
    std::function<void(GameDesk& desk, long long event, bool background)> afterEvent;
    // The same for a rules-only run: called after every deal with the core's state and the deal's number.
    std::function<void(rules::State& state, int deal)> afterDeal;
};

enum class ParseResult { Ok, Help, Error };

// Reads the command line (without the program name). On Error, `error` says what was wrong.
ParseResult parseArgs(const std::vector<std::string>& args, Options& options, std::string& error);
std::string usage();

struct Summary {
    int deals = 0;
    int wins[2] = {0, 0};
    // How the deals ended: "stop", "third_ppuk", "points" (the last turn passed), "four_of_a_month".
    std::map<std::string, int> ends;
    int redeals = 0;
    int64_t paid = 0;  // sum of the payments
    int violations = 0;
    std::vector<std::string> violationLines;  // the first ones, "deal k, turn n: invariant: detail"
    int tapsMissed = 0;                        // a scripted tap that set nothing going (a violation)
    long long events = 0;                      // events sent by a monkey run
    std::map<std::string, long long> taps;     // the scripted human's taps by control ("hand card", "go", ...)
    // What the monkey's events met, by situation ("tap during a flight", "help opened", ...).
    std::map<std::string, long long> monkeyCoverage;
    double virtualSeconds = 0;
    double wallSeconds = 0;
    bool aborted = false;  // the run could not go on (the table got stuck)
    bool interrupted = false;  // a rules-only run was stopped by a signal
    double averagePayment() const { return deals ? double(paid) / deals : 0; }
    double dealsPerSecond() const { return wallSeconds > 0 ? deals / wallSeconds : 0; }
};

// Plays the run. `progress`, when given, receives a progress line now and then (a terminal's stderr).
// `error` receives a message when the log file cannot be written; the run then does not start.
bool runSimulation(const Options& options, Summary& summary, std::ostream* progress, std::string& error);

void printSummary(const Options& options, const Summary& summary, std::ostream& out);
void printSummaryJson(const Options& options, const Summary& summary, std::ostream& out);

// The whole program: arguments, run, summary. Returns the exit code: 0 all rules held, 1 a rule was
// broken (each violation named on `err`), 2 bad arguments (usage on `err`).
int runMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool progressOnErr);

}  // namespace sim
