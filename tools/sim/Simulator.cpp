// Map: the command line · the scripted run (the play loop) · the files a run writes · the summaries ·
// runMain. The recorder (Recorder.h), the launched game (Session.h) and the monkey run (Monkey.h) have
// files of their own.
#include "Simulator.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include <fcntl.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "Monkey.h"
#include "Recorder.h"
#include "RulesRun.h"
#include "ScriptedHuman.h"
#include "Session.h"
#include "controls/Controls.h"
#include "engine/PathCheck.h"
#include "engine/TextValues.h"
#include "headless/Harness.h"
#include "table/GameDesk.h"
#include "util/Random.h"

namespace sim {

// --- the command line -----------------------------------------------------------------------------

std::string usage() {
    return "usage: gostop-sim [--deals N] [--seed S] [--frame WxH] [--fast] [--data-dir DIR] [--json] [--log FILE]\n"
           "                  [--monkey N] [--resources DIR] [--rules-only] [--computer LEVEL] [--human PLAYER]\n"
           "                  [--thinking threads|slices]\n"
           "  --deals N       deals to play to their end (default 100)\n"
           "  --seed S        seed of the shuffle (and of the monkey); the same seed plays the same deals (default 1)\n"
           "  --frame WxH     screen size in pixels, 64 to 16384 each (default 1242x2208)\n"
           "  --fast          jump the virtual clock from one pending event to the next (same decisions, faster)\n"
           "  --data-dir DIR  settings folder (default: a temporary folder, removed afterwards)\n"
           "  --json          print the summary as one JSON object\n"
           "  --log FILE      write one JSON object per turn, deal and redeal to FILE\n"
           "  --monkey N      instead of playing --deals deals, send N random events (see below)\n"
           "  --resources DIR the game's pictures and sounds (default: the ones it was built with)\n"
           "  --rules-only    play the deals on the rules core alone: no table, no clock, the same log lines;\n"
           "                  totals kept in memory and stored in --data-dir at the end (--frame, --fast and\n"
           "                  --resources change nothing; not with --monkey)\n"
           "  --computer L    the computer's level: classic (default) or strong\n"
           "  --human P       who plays the human's seat: scripted (default, the rule below), classic or strong\n"
           "                  (the computer's own levels, deciding for the human's seat through the same taps)\n"
           "  --thinking T    how the strong computer thinks: threads (a worker) or slices (per frame); the same\n"
           "                  decisions either way\n"
           "\n"
           "The computer plays against a scripted human who acts only when the table is idle (no timed step\n"
           "pending), always by a tap at the screen position of a control, so every deal goes through the real\n"
           "touch paths. Its rule: close the help if it is up; tap start on the title face; of two desk cards to\n"
           "choose from, the left one (the one that came to the desk first); the September animal counts as\n"
           "double junk (yes); Go while the computer has fewer than 5 points and it has called fewer than 3 Go,\n"
           "else Stop; else play the first hand card, in hand order, of a month that lies on the desk, else the\n"
           "triple-skin bonus card, else the double-skin one, else the last hand card; when the deal is over, the\n"
           "result panel's play-again button (else the table's again button). A tap that sets nothing going is\n"
           "a violation. After every turn and every deal the table's rules are checked; the exit code is 0 when\n"
           "all held, 1 when one was broken (each named on stderr with its deal and turn), 2 for bad arguments\n"
           "or files (nothing is written then).\n"
           "\n"
           "Monkey mode (--monkey N) sends N events at random virtual times: taps and drags (moves, ends,\n"
           "cancels) at random places and on every control (also hidden or dismissed ones), the help buttons,\n"
           "the sound switch, background and foreground switches, time passing in random steps, and now and then\n"
           "the scripted player's tap so that deals go on. After every event it checks that every card lies in\n"
           "one place, the piles and desk bookkeeping agree, money is conserved, no card of the human is played\n"
           "but by a tap in the human's turn, no deal ends twice, nothing moves in the background, and the game\n"
           "never stalls: it is running timed steps or waiting on the human's turn, a panel, the help, the\n"
           "result or the title face. The same seed sends the same events.\n"
           "\n"
           "Big runs (release build):  gostop-sim --deals 100000 --fast      gostop-sim --monkey 1000000\n"
           "                           gostop-sim --deals 10000000 --rules-only\n";
}

ParseResult parseArgs(const std::vector<std::string>& args, Options& options, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") return ParseResult::Help;
        if (a == "--fast") {
            options.fast = true;
        } else if (a == "--rules-only") {
            options.rulesOnly = true;
        } else if (a == "--json") {
            options.json = true;
        } else if (a == "--deals") {
            long long n;
            if (!value(v)) return ParseResult::Error;
            if (!engine::parseWhole(v, 1, 1000000000, n)) {
                error = "--deals: '" + v + "' is not a number of deals from 1 up";
                return ParseResult::Error;
            }
            options.deals = int(n);
        } else if (a == "--seed") {
            if (!value(v)) return ParseResult::Error;
            if (!engine::parseUnsigned(v, options.seed)) {
                error = "--seed: '" + v + "' is not a whole number from 0 up";
                return ParseResult::Error;
            }
        } else if (a == "--frame") {
            if (!value(v)) return ParseResult::Error;
            std::string width, height;
            long long w, h;
            if (!engine::splitSize(v, width, height) || !engine::parseWhole(width, 64, 16384, w) ||
                !engine::parseWhole(height, 64, 16384, h)) {
                error = "--frame: '" + v + "' is not WIDTHxHEIGHT in pixels (64 to 16384 each)";
                return ParseResult::Error;
            }
            options.frameWidth = int(w);
            options.frameHeight = int(h);
        } else if (a == "--data-dir") {
            if (!value(v)) return ParseResult::Error;
            if (v.empty()) {
                error = "--data-dir: the folder name is empty";
                return ParseResult::Error;
            }
            options.dataDir = v;
        } else if (a == "--log") {
            if (!value(v)) return ParseResult::Error;
            if (v.empty()) {
                error = "--log: the file name is empty";
                return ParseResult::Error;
            }
            options.logFile = v;
        } else if (a == "--monkey") {
            long long n;
            if (!value(v)) return ParseResult::Error;
            if (!engine::parseWhole(v, 1, 1000000000000LL, n)) {
                error = "--monkey: '" + v + "' is not a number of events from 1 up";
                return ParseResult::Error;
            }
            options.monkeyEvents = n;
        } else if (a == "--computer") {
            if (!value(v)) return ParseResult::Error;
            std::optional<ComputerLevel> level = parseLevel(v);
            if (!level) {
                error = "--computer: '" + v + "' is not a level (classic or strong)";
                return ParseResult::Error;
            }
            options.computer = *level;
        } else if (a == "--human") {
            if (!value(v)) return ParseResult::Error;
            if (v == "scripted") {
                options.human = HumanSeat::Scripted;
            } else if (std::optional<ComputerLevel> level = parseLevel(v)) {
                options.human = *level == ComputerLevel::Strong ? HumanSeat::Strong : HumanSeat::Classic;
            } else {
                error = "--human: '" + v + "' is not scripted, classic or strong";
                return ParseResult::Error;
            }
        } else if (a == "--thinking") {
            if (!value(v)) return ParseResult::Error;
            if (v == "threads") {
                options.thinking = Thinker::Mode::Thread;
            } else if (v == "slices") {
                options.thinking = Thinker::Mode::Slices;
            } else {
                error = "--thinking: '" + v + "' is not threads or slices";
                return ParseResult::Error;
            }
        } else if (a == "--resources") {
            if (!value(v)) return ParseResult::Error;
            if (v.empty()) {
                error = "--resources: the folder name is empty";
                return ParseResult::Error;
            }
            options.resourcesDir = v;
        } else {
            error = "unknown argument '" + a + "'";
            return ParseResult::Error;
        }
    }
    if (options.rulesOnly && options.monkeyEvents > 0) {
        error = "--monkey and --rules-only cannot be used together (the monkey touches the table)";
        return ParseResult::Error;
    }
    return ParseResult::Ok;
}

// --- the scripted run -----------------------------------------------------------------------------

namespace {

constexpr double dealTimeLimit = 900;  // virtual seconds a deal may take, redeals included

// Deal after deal: let the table run until it waits for the human, then make the scripted player's
// tap (ScriptedHuman.h) at the control's screen position; the result panel's play-again button starts
// the next deal. A tap must set something going (a timed step, a card played, a question answered);
// one that does nothing is a broken touch path and ends the run.
class ScriptedRun {
public:
    ScriptedRun(const Options& options, Summary& summary, std::FILE* log)
        : temp_(options.dataDir.empty()),
          s_(options, summary, log, options.dataDir.empty() ? temp_.path() : options.dataDir),
          seat_(options.human, thinkingSeedFor(options.seed)) {}

    void play(std::ostream* progress) {
        using clock = std::chrono::steady_clock;
        auto wallStart = clock::now();
        auto lastProgress = wallStart;
        Summary& summary = s_.summary;
        Recorder& r = s_.recorder();
        engine::headless::Harness& h = s_.harness();
        if (s_.launch()) {
            while (!summary.aborted) {
                double used = r.dealEnded ? 0 : h.now() - r.dealStart;
                s_.settle(std::max(0.0, dealTimeLimit - used));
                if (summary.deals >= s_.options.deals) break;
                if (!r.dealEnded && h.now() - r.dealStart >= dealTimeLimit) {
                    r.violation("time: the deal did not end within " + std::to_string(int(dealTimeLimit)) +
                                " virtual seconds");
                    summary.aborted = true;
                    break;
                }
                std::optional<ui::Tap> tap = seat_.tap(*s_.desk);
                if (!tap) {
                    r.violation("stuck: the table waits for nothing the player can do (game state " +
                                std::to_string(s_.desk->gameState) + ", turn of player " +
                                std::to_string(s_.desk->turnPlayer) + ")");
                    summary.aborted = true;
                    break;
                }
                long long events = r.tableEvents;
                h.tap(tap->point);
                ++summary.taps[tap->control];
                if (s_.options.afterEvent) s_.options.afterEvent(*s_.desk, ++tapCount_, false);
                if (!s_.busy() && r.tableEvents == events) {
                    ++summary.tapsMissed;
                    char where[64];
                    std::snprintf(where, sizeof where, " at (%.0f, %.0f)", double(tap->point.x), double(tap->point.y));
                    r.violation(std::string("touch: the tap on the ") + tap->control + where + " did nothing");
                    summary.aborted = true;
                    break;
                }
                // The sound log would grow without end over a long run.
                if (h.sounds().entries().size() > 4096) h.sounds().clear();
                if (progress) {
                    auto now = clock::now();
                    if (now - lastProgress > std::chrono::milliseconds(500)) {
                        lastProgress = now;
                        showProgress(*progress, std::chrono::duration<double>(now - wallStart).count());
                    }
                }
            }
        }
        // A strong seat follows the table on the rules core; a question it did not foresee means the
        // two disagree.
        uint64_t lost = seat_.fallbacks() + (s_.desk ? s_.desk->strongFallbacks() : 0);
        if (lost) r.violation("strong: the look-ahead lost the table's step " + std::to_string(lost) + " times");
        summary.wallSeconds = std::chrono::duration<double>(clock::now() - wallStart).count();
        summary.virtualSeconds = h.now();
        if (progress && shownProgress_) {
            showProgress(*progress, summary.wallSeconds);
            *progress << '\n';
        }
    }

private:
    void showProgress(std::ostream& out, double wall) {
        shownProgress_ = true;
        const Summary& s = s_.summary;
        // The tests avoid a division by zero while no time has passed or no deal is done. With 50
        // of 200 deals after 5 s the rate is 10 and 15 s are left.
        double rate = wall > 0 ? s.deals / wall : 0;
        double left = rate > 0 ? (s_.options.deals - s.deals) / rate : 0;
        char buf[160];
        // The carriage return writes over the previous line, and the trailing blanks cover what a
        // longer one left behind.
        std::snprintf(buf, sizeof buf, "\rgostop-sim: %d/%d deals, %.0f deals/s, %.1f s left   ", s.deals,
                      s_.options.deals, rate, left);
        out << buf << std::flush;
    }

    TempDataFolder temp_;
    Session s_;
    SeatPlayer seat_;
    long long tapCount_ = 0;
    bool shownProgress_ = false;
};

// --- the files a run writes -------------------------------------------------------------------------

namespace fs = std::filesystem;

// The folders created for --data-dir, deepest first (removed again when the run cannot start).
std::vector<fs::path> createFolders(const std::string& path, std::error_code& ec) {
    std::vector<fs::path> made;
    fs::path p = fs::absolute(path, ec);
    if (ec) return made;
    std::vector<fs::path> missing;
    for (fs::path up = p; !up.empty() && !fs::exists(up, ec); up = up.parent_path()) {
        if (ec) return made;
        missing.push_back(up);
        if (up == up.root_path()) break;
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        if (!fs::create_directory(*it, ec)) break;
        made.insert(made.begin(), *it);
    }
    return made;
}

}  // namespace

bool runSimulation(const Options& options, Summary& summary, std::ostream* progress, std::string& error) {
    // Everything is checked before anything is written.
    std::string resources = options.resourcesDir.empty() ? engine::headless::Harness::defaultResourcesDir()
                                                         : options.resourcesDir;
    std::string sheet = resources + "/card_s.png";
    if (!options.rulesOnly && access(sheet.c_str(), R_OK) != 0) {
        const int err = errno;
        error = "the game's pictures are missing: cannot read '" + sheet + "'";
        if (err != ENOENT) error += " (" + std::string(std::strerror(err)) + ")";
        return false;
    }
    if (!options.dataDir.empty()) {
        if (std::string why = engine::folderProblem(options.dataDir); !why.empty()) {
            error = "cannot use the data folder '" + options.dataDir + "': " + why;
            return false;
        }
    }
    if (!options.logFile.empty()) {
        if (std::string why = engine::newFileProblem(options.logFile); !why.empty()) {
            error = "cannot write the log file '" + options.logFile + "': " + why;
            return false;
        }
    }
    std::vector<fs::path> made;
    if (!options.dataDir.empty()) {
        std::error_code ec;
        made = createFolders(options.dataDir, ec);
        std::error_code isDirError;
        if (ec || !fs::is_directory(options.dataDir, isDirError)) {
            if (!ec) ec = isDirError;
            std::string why = ec ? ": " + ec.message() : std::string();
            for (const fs::path& p : made) fs::remove(p, ec);
            error = "cannot make the data folder '" + options.dataDir + "'" + why;
            return false;
        }
    }
    std::FILE* log = nullptr;
    if (!options.logFile.empty()) {
        // Opened without waiting: a named pipe nobody reads is refused, not waited on for ever.
        const int fd = ::open(options.logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NONBLOCK | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            log = ::fdopen(fd, "w");
            if (!log) ::close(fd);
        }
        if (!log) {
            // A named pipe opened without waiting fails so when nothing has it open for reading.
            std::string why = errno == ENXIO ? "no process is reading the pipe" : std::strerror(errno);
            std::error_code ec;
            for (const fs::path& p : made) fs::remove(p, ec);
            error = "cannot write the log file '" + options.logFile + "': " + why;
            return false;
        }
        static char buffer[1 << 16];
        std::setvbuf(log, buffer, _IOFBF, sizeof buffer);
    }
    if (options.rulesOnly) {
        runRulesOnly(options, summary, log, progress);
    } else if (options.monkeyEvents > 0) {
        runMonkey(options, summary, log, progress);
    } else {
        auto run = std::make_unique<ScriptedRun>(options, summary, log);
        run->play(progress);
    }
    if (log) {
        // The reason of the first failure: the last flush's, else the stream's (an earlier flush failed),
        // else the close's.
        int err = std::fflush(log) != 0 ? errno : 0;
        if (!err && std::ferror(log)) err = EIO;
        if (std::fclose(log) != 0 && !err) err = errno;
        if (err) {
            error = "could not finish writing the log file '" + options.logFile + "': " + std::strerror(err);
            return false;
        }
    }
    return true;
}

// --- summaries ------------------------------------------------------------------------------------

void printSummary(const Options& options, const Summary& s, std::ostream& out) {
    auto end = [&](const char* key) {
        auto it = s.ends.find(key);
        return it == s.ends.end() ? 0 : it->second;
    };
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "deals:             %d (seed %llu, %dx%d%s)\n"
                  "wins:              computer %d, human %d\n"
                  "ends:              stop %d, last turn on points %d, third ppuk %d, four of a month %d\n"
                  "redeals:           %d\n"
                  "average payment:   %.1f\n"
                  "violations:        %d\n"
                  "virtual seconds:   %.1f\n"
                  "wall seconds:      %.3f\n"
                  "deals per second:  %.0f\n",
                  s.deals, (unsigned long long)options.seed, options.frameWidth, options.frameHeight,
                  options.fast ? ", fast" : "", s.wins[0], s.wins[1], end("stop"), end("points"), end("third_ppuk"),
                  end("four_of_a_month"), s.redeals, s.averagePayment(), s.violations, s.virtualSeconds, s.wallSeconds,
                  s.dealsPerSecond());
    out << buf;
    if (!s.taps.empty()) {
        out << "scripted taps:    ";
        for (const auto& [control, n] : s.taps) out << ' ' << control << ' ' << n << ';';
        out << '\n';
    }
    if (options.monkeyEvents > 0) {
        std::snprintf(buf, sizeof buf, "monkey events:     %lld of %lld, failures %d, %.0f events per second\n",
                      s.events, options.monkeyEvents, s.violations,
                      s.wallSeconds > 0 ? double(s.events) / s.wallSeconds : 0.0);
        out << buf;
        out << "situations met:   ";
        for (const auto& [what, n] : s.monkeyCoverage) out << ' ' << what << ' ' << n << ';';
        out << '\n';
    }
    if (s.tapsMissed) out << "taps missed:       " << s.tapsMissed << " (a scripted tap set nothing going)\n";
    if (s.interrupted) out << "the run stopped early: interrupted\n";
    else if (s.aborted) out << "the run stopped early: the table could not go on\n";
}

void printSummaryJson(const Options& options, const Summary& s, std::ostream& out) {
    nlohmann::json ends = nlohmann::json::object();
    // All four keys are written, with 0 for a reason that never occurred, so a reader can rely on
    // them. They must match the strings in Recorder::onDealFinished, or the counts would read 0.
    for (const char* key : {"stop", "points", "third_ppuk", "four_of_a_month"}) {
        auto it = s.ends.find(key);
        ends[key] = it == s.ends.end() ? 0 : it->second;
    }
    // In these nested lists the JSON library makes an object when every element is a pair that
    // starts with a string, as for wins, and an array otherwise, as for frame. violations is the
    // full count, while violation_lines stops at the recorder's cap.
    nlohmann::json j = {
        {"deals", s.deals},
        {"seed", options.seed},
        {"frame", {options.frameWidth, options.frameHeight}},
        {"fast", options.fast},
        {"wins", {{"computer", s.wins[0]}, {"human", s.wins[1]}}},
        {"ends", ends},
        {"redeals", s.redeals},
        {"average_payment", s.averagePayment()},
        {"violations", s.violations},
        {"violation_lines", s.violationLines},
        {"taps_missed", s.tapsMissed},
        {"aborted", s.aborted},
        {"virtual_seconds", s.virtualSeconds},
        {"wall_seconds", s.wallSeconds},
        {"deals_per_second", s.dealsPerSecond()},
    };
    j["taps"] = s.taps;
    if (options.monkeyEvents > 0) {
        j["monkey_events"] = options.monkeyEvents;
        j["events"] = s.events;
        j["failures"] = s.violations;
        j["situations"] = s.monkeyCoverage;
    }
    out << j.dump() << '\n';
}

// Turns the outcome into the exit code. The summary goes to out, while errors, progress and
// violations go to err, so with --json the output stays a single object.
int runMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err, bool progressOnErr) {
    Options options;
    std::string error;
    switch (parseArgs(args, options, error)) {
    case ParseResult::Help:
        out << usage();
        return 0;
    case ParseResult::Error:
        err << "gostop-sim: " << error << '\n' << usage();
        return 2;
    case ParseResult::Ok:
        break;
    }
    Summary summary;
    if (!runSimulation(options, summary, progressOnErr ? &err : nullptr, error)) {
        err << "gostop-sim: " << error << '\n';
        return 2;
    }
    if (options.json) printSummaryJson(options, summary, out);
    else printSummary(options, summary, out);
    for (const std::string& line : summary.violationLines) err << "violation: " << line << '\n';
    // With 60 violations and 50 kept lines this adds "... and 10 more".
    if (summary.violations > int(summary.violationLines.size()))
        err << "violation: ... and " << summary.violations - int(summary.violationLines.size()) << " more\n";
    // aborted is tested as well, so a run cut short cannot return 0 even with no violation
    // counted.
    return summary.violations == 0 && !summary.aborted ? 0 : 1;
}

}  // namespace sim
