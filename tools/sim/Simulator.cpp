// Map: the command line · the recorder (the table's observer: log lines, invariant checks, counts) ·
// the run (launch, start button, the play loop) · the summaries · runMain.
#include "Simulator.h"

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "Invariants.h"
#include "ScriptedHuman.h"
#include "app/GameApp.h"
#include "headless/Harness.h"
#include "cards/Card.h"
#include "panels/ScorePanel.h"
#include "players/Player.h"
#include "table/GameDesk.h"
#include "ui/Controls.h"

namespace sim {

// --- the command line -----------------------------------------------------------------------------

std::string usage() {
    return "usage: gostop-sim [--deals N] [--seed S] [--frame WxH] [--fast] [--data-dir DIR] [--json] [--log FILE]\n"
           "  --deals N      deals to play to their end (default 100)\n"
           "  --seed S       seed of the shuffle; the same seed plays the same deals (default 1)\n"
           "  --frame WxH    screen size in pixels (default 1242x2208)\n"
           "  --fast         jump the virtual clock from one pending event to the next\n"
           "  --data-dir DIR settings folder (default: a temporary folder, removed afterwards)\n"
           "  --json         print the summary as one JSON object\n"
           "  --log FILE     write one JSON object per turn, deal and redeal to FILE\n";
}

namespace {

bool parseInt(const std::string& text, long long lo, long long hi, long long& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < lo || v > hi) return false;
    value = v;
    return true;
}

bool parseSeed(const std::string& text, uint64_t& value) {
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    char* end = nullptr;
    errno = 0;
    unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    value = v;
    return true;
}

}  // namespace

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
        } else if (a == "--json") {
            options.json = true;
        } else if (a == "--deals") {
            long long n;
            if (!value(v)) return ParseResult::Error;
            if (!parseInt(v, 1, 1000000000, n)) {
                error = "--deals: '" + v + "' is not a number of deals from 1 up";
                return ParseResult::Error;
            }
            options.deals = int(n);
        } else if (a == "--seed") {
            if (!value(v)) return ParseResult::Error;
            if (!parseSeed(v, options.seed)) {
                error = "--seed: '" + v + "' is not a whole number from 0 up";
                return ParseResult::Error;
            }
        } else if (a == "--frame") {
            if (!value(v)) return ParseResult::Error;
            std::size_t x = v.find('x');
            long long w, h;
            if (x == std::string::npos || !parseInt(v.substr(0, x), 64, 16384, w) ||
                !parseInt(v.substr(x + 1), 64, 16384, h)) {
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
        } else {
            error = "unknown argument '" + a + "'";
            return ParseResult::Error;
        }
    }
    return ParseResult::Ok;
}

// --- the recorder ---------------------------------------------------------------------------------

namespace {

constexpr double dealTimeLimit = 900;  // virtual seconds a deal may take, redeals included
constexpr std::size_t keptViolationLines = 50;

void appendInt(std::string& s, long long v) {
    char buf[24];
    int n = std::snprintf(buf, sizeof buf, "%lld", v);
    s.append(buf, std::size_t(n));
}

void appendCodes(std::string& s, const std::vector<int>& codes) {
    s += '[';
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (i) s += ',';
        appendInt(s, codes[i]);
    }
    s += ']';
}

void appendCodes(std::string& s, const engine::RefList<Card>& cards) {
    s += '[';
    bool first = true;
    for (Card* c : cards) {
        if (!first) s += ',';
        first = false;
        appendInt(s, c->id);
    }
    s += ']';
}

void appendBool(std::string& s, bool b) { s += b ? "true" : "false"; }

template <class F>
void appendPair(std::string& s, const char* key, F value) {
    s += ",\"";
    s += key;
    s += "\":[";
    appendInt(s, value(0));
    s += ',';
    appendInt(s, value(1));
    s += ']';
}

class Recorder : public GameObserver {
public:
    Recorder(Summary& summary, std::FILE* log) : summary_(summary), log_(log) {}

    GameDesk* desk = nullptr;
    engine::Settings* settings = nullptr;
    DealProgress progress;
    int dealNumber = 0;  // the deal being played, from 1
    int turnNumber = 0;  // the turn being played in it, from 1
    bool dealEnded = false;
    int cardsPlayed = 0;  // cards that left the human's hand (to tell whether a tap played)
    double dealStart = 0;
    int gameCountAtStart = 0;

    void beginDeal(double now) {
        ++dealNumber;
        turnNumber = 0;
        progress.turns[0] = progress.turns[1] = 0;
        turn_.open = false;
        dealEnded = false;
        dealStart = now;
        gameCountAtStart = settings ? settings->getIntegerForKey("game_count", 0) : 0;
    }

    void violation(const std::string& what) {
        ++summary_.violations;
        if (summary_.violationLines.size() < keptViolationLines) {
            std::string line = "deal " + std::to_string(dealNumber);
            line += turnNumber > 0 ? ", turn " + std::to_string(turnNumber) : std::string(", before the first turn");
            line += ": " + what;
            summary_.violationLines.push_back(std::move(line));
        }
    }

    // --- GameObserver ---
    void onTurnBegin(int player) override {
        ++turnNumber;
        turn_.open = true;
        turn_.player = player;
        turn_.out = -1;
        turn_.ppuk = false;
        turn_.flips.clear();
        turn_.captured.clear();
        turn_.junk.clear();
        turn_.events.clear();
        if (!log_) return;
        turn_.hand.clear();
        for (Card* c : desk->players[std::size_t(player)]->hand) turn_.hand.push_back(c->id);
        turn_.desk.clear();
        turn_.desk += '[';
        bool firstSlot = true;
        for (std::size_t slot = 0; slot < desk->slotMonth.size(); ++slot) {
            int m = desk->slotMonth[slot];
            if (m == 0) continue;
            if (!firstSlot) turn_.desk += ',';
            firstSlot = false;
            turn_.desk += '[';
            appendInt(turn_.desk, long(slot));
            turn_.desk += ",[";
            bool firstCard = true;
            for (Card* c : desk->deskCards) {
                if (stackMonthOf(*desk, c) != m) continue;
                if (!firstCard) turn_.desk += ',';
                firstCard = false;
                appendInt(turn_.desk, c->id);
            }
            turn_.desk += "]]";
        }
        turn_.desk += ']';
    }

    void onCardPlayed(int player, Card* card) override {
        if (player == 1) ++cardsPlayed;
        // The turn's out card: the first one that is not a bonus card (a bonus card is replaced by a
        // draw and the player plays again; a bomb's other cards follow its first).
        if (turn_.open && turn_.out < 0 && !card->isDoubleSkin() && !card->isTripleSkin()) turn_.out = card->id;
    }
    void onCardFlipped(Card* card) override {
        if (turn_.open) turn_.flips.push_back(card->id);
    }
    void onCardCaptured(int, Card* card) override {
        if (turn_.open) turn_.captured.push_back(card->id);
    }
    void onJunkTaken(int, Card* card) override {
        if (turn_.open) turn_.junk.push_back(card->id);
    }
    void onEvent(int, const std::string& event) override {
        if (!turn_.open) return;
        if (event == "ppuk") turn_.ppuk = true;
        if (log_) turn_.events.push_back(event);
    }
    void onTurnSettled(int player) override {
        if (!turn_.open) {
            violation("state: a turn settled that never began");
            return;
        }
        ++progress.turns[player == 0 ? 0 : 1];
        checkTurn(*desk, progress, found_);
        report();
        writeTurn();
        turn_.open = false;
    }
    void onRedeal() override {
        ++summary_.redeals;
        if (log_) {
            line_ = "{\"type\":\"redeal\",\"deal\":";
            appendInt(line_, dealNumber);
            line_ += "}\n";
            write();
        }
        progress.turns[0] = progress.turns[1] = 0;
        turnNumber = 0;
        turn_.open = false;
    }
    void onDealFinished(int result) override {
        bool thirdPpuk = false;
        if (turn_.open) {  // the deal ended inside the turn: a third ppuk
            thirdPpuk = turn_.ppuk;
            ++progress.turns[turn_.player];
            writeTurn();
            turn_.open = false;
        }
        checkDealEnd(*desk, result, progress, found_);
        if (settings) {
            int count = settings->getIntegerForKey("game_count", 0);
            if (count != gameCountAtStart + 1)
                found_.push_back("deal count: \"game_count\" went from " + std::to_string(gameCountAtStart) + " to " +
                                 std::to_string(count));
        }
        report();

        ++summary_.deals;
        ++summary_.wins[desk->humanWon ? 1 : 0];
        summary_.paid += desk->paidAmount;
        const char* end = result == -1                 ? "points"
                          : (result == 3 || result == -3) ? "four_of_a_month"
                          : thirdPpuk                    ? "third_ppuk"
                                                         : "stop";
        ++summary_.ends[end];
        writeDeal(result);
        dealEnded = true;
    }

private:
    struct Turn {
        bool open = false;
        int player = 0;
        int out = -1;
        bool ppuk = false;
        std::vector<int> hand, flips, captured, junk;
        std::vector<std::string> events;
        std::string desk;
    };

    void report() {
        for (const std::string& f : found_) violation(f);
        found_.clear();
    }

    void write() {
        if (log_) std::fwrite(line_.data(), 1, line_.size(), log_);
    }

    void writeTurn() {
        if (!log_) return;
        line_ = "{\"type\":\"turn\",\"deal\":";
        appendInt(line_, dealNumber);
        line_ += ",\"turn\":";
        appendInt(line_, turnNumber);
        line_ += ",\"player\":";
        appendInt(line_, turn_.player);
        line_ += ",\"hand\":";
        appendCodes(line_, turn_.hand);
        line_ += ",\"desk\":";
        line_ += turn_.desk;
        line_ += ",\"out\":";
        if (turn_.out < 0) line_ += "null";
        else appendInt(line_, turn_.out);
        line_ += ",\"flips\":";
        appendCodes(line_, turn_.flips);
        line_ += ",\"captured\":";
        appendCodes(line_, turn_.captured);
        line_ += ",\"junk_in\":";
        appendCodes(line_, turn_.junk);
        line_ += ",\"events\":[";
        for (std::size_t i = 0; i < turn_.events.size(); ++i) {
            if (i) line_ += ',';
            line_ += '"';
            line_ += turn_.events[i];
            line_ += '"';
        }
        line_ += ']';
        appendPair(line_, "points", [&](int i) { return desk->players[std::size_t(i)]->getCardPoints(); });
        line_ += "}\n";
        write();
    }

    void writeDeal(int result) {
        if (!log_) return;
        auto player = [&](int i) { return desk->players[std::size_t(i)]; };
        line_ = "{\"type\":\"deal\",\"deal\":";
        appendInt(line_, dealNumber);
        line_ += ",\"result\":";
        appendInt(line_, result);
        line_ += ",\"winner\":";
        appendInt(line_, desk->humanWon ? 1 : 0);
        line_ += ",\"piles\":[";
        for (int i = 0; i < 2; ++i) {
            if (i) line_ += ',';
            line_ += "{\"light\":";
            appendCodes(line_, player(i)->lightPile);
            line_ += ",\"point\":";
            appendCodes(line_, player(i)->pointPile);
            line_ += ",\"strip\":";
            appendCodes(line_, player(i)->stripPile);
            line_ += ",\"skin\":";
            appendCodes(line_, player(i)->skinPile);
            line_ += '}';
        }
        line_ += "],\"as_skin\":";
        bool asSkin = false;
        for (Card* c : desk->allCards)
            if (c->isMumTenPoint()) asSkin = c->asSkin;
        appendBool(line_, asSkin);
        appendPair(line_, "go", [&](int i) { return player(i)->goCount; });
        appendPair(line_, "bomb", [&](int i) { return player(i)->bombCount; });
        appendPair(line_, "shake", [&](int i) { return player(i)->shakeCount; });
        appendPair(line_, "pressed", [&](int i) { return player(i)->pressedCount; });
        line_ += ",\"first_turn\":[";
        for (int i = 0; i < 2; ++i) {
            if (i) line_ += ',';
            line_ += "{\"pressed\":";
            appendBool(line_, player(i)->firstTurnPressed);
            line_ += ",\"second_pressed\":";
            appendBool(line_, player(i)->secondTurnPressed);
            line_ += ",\"ttadak\":";
            appendBool(line_, player(i)->firstTurnTtadak);
            line_ += ",\"kiss\":";
            appendBool(line_, player(i)->firstTurnKiss);
            line_ += '}';
        }
        line_ += ']';
        appendPair(line_, "points", [&](int i) { return player(i)->getCardPoints(); });
        line_ += ",\"base\":";
        appendInt(line_, desk->baseScore);
        line_ += ",\"doubles\":";
        appendInt(line_, desk->doubleCount);
        line_ += ",\"go_bak\":";
        appendBool(line_, desk->goBak);
        line_ += ",\"pi_bak\":";
        appendBool(line_, desk->piBak);
        line_ += ",\"guang_bak\":";
        appendBool(line_, desk->guangBak);
        line_ += ",\"meoung_dda\":";
        appendBool(line_, desk->meoungDda);
        line_ += ",\"amount\":";
        appendInt(line_, desk->paidAmount);
        appendPair(line_, "totals", [&](int i) { return player(i)->score; });
        line_ += "}\n";
        write();
    }

    Summary& summary_;
    std::FILE* log_;
    Turn turn_;
    std::string line_;
    std::vector<std::string> found_;
};

// --- the run --------------------------------------------------------------------------------------

// The settings folder of a run without --data-dir: a fresh one in memory when the system has a
// memory-backed folder (the store syncs every write, which a disk makes slow), else in /tmp; removed
// when the run ends.
class TempDataFolder {
public:
    TempDataFolder() {
        char pattern[] = "/dev/shm/gostop-sim-XXXXXX";
        if (mkdtemp(pattern)) path_ = pattern;
        else path_ = engine::headless::Harness::makeTempFolder("gostop-sim-");
    }
    ~TempDataFolder() {
        if (!path_.empty()) engine::headless::Harness::removeFolder(path_);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

class Run {
public:
    Run(const Options& options, Summary& summary, std::FILE* log)
        : options_(options),
          summary_(summary),
          harness_(app_, engine::Size(float(options.frameWidth), float(options.frameHeight)), {},
                   options.dataDir.empty() ? temp_.path() : options.dataDir),
          recorder_(summary, log) {
        app_.randomSource = seededRandom(options.seed);
    }

    void play(std::ostream* progress) {
        using clock = std::chrono::steady_clock;
        auto wallStart = clock::now();
        auto lastProgress = wallStart;
        if (!launch()) return;
        while (summary_.deals < options_.deals && !summary_.aborted) {
            double remaining = dealTimeLimit - (harness_.now() - recorder_.dealStart);
            if (remaining <= 0) {
                recorder_.violation("time: the deal did not end within " + std::to_string(int(dealTimeLimit)) +
                                    " virtual seconds");
                summary_.aborted = true;
                break;
            }
            settle(remaining);
            if (recorder_.dealEnded) {
                if (summary_.deals < options_.deals) nextDeal();
                if (progress) {
                    auto now = clock::now();
                    if (now - lastProgress > std::chrono::milliseconds(500)) {
                        lastProgress = now;
                        showProgress(*progress, std::chrono::duration<double>(now - wallStart).count());
                    }
                }
                continue;
            }
            if (answerQuestion(*desk_)) continue;
            if (humanMayPlay()) {
                playHumanCard();
                continue;
            }
            if (harness_.now() - recorder_.dealStart < dealTimeLimit) {
                recorder_.violation("stuck: the table waits for nothing the player can do (game state " +
                                    std::to_string(desk_->gameState) + ", turn of player " +
                                    std::to_string(desk_->turnPlayer) + ")");
                summary_.aborted = true;
            }
        }
        summary_.wallSeconds = std::chrono::duration<double>(clock::now() - wallStart).count();
        summary_.virtualSeconds = harness_.now();
        if (progress && shownProgress_) {
            showProgress(*progress, summary_.wallSeconds);
            *progress << '\n';
        }
        desk_->setObserver(nullptr);
    }

private:
    bool launch() {
        engine::setLogEnabled(false);  // the table's diagnostic lines would drown the summary
        harness_.launch();
        settle(10);
        desk_ = GameApp::desk();
        if (!desk_) {
            recorder_.violation("state: the table was not built after the splash");
            summary_.aborted = true;
            return false;
        }
        recorder_.desk = desk_;
        recorder_.settings = app_.getSettings();
        recorder_.progress.initialMoney = desk_->players[0]->score + desk_->players[1]->score;
        desk_->setObserver(&recorder_);
        recorder_.beginDeal(harness_.now());

        // The start button, where the title face shows it.
        engine::Size f = desk_->getFrameSize();
        harness_.tap(ui::startButton(desk_).value_or(engine::Vec2(f.width / 2, f.height / 2 - 100 * desk_->scale)));
        if (!desk_->startPressed) {
            ++summary_.tapsMissed;
            desk_->menuStartBtnCallback(nullptr);
        }
        return true;
    }

    // Lets the table run until nothing is left to happen but waiting for the player.
    void settle(double maxSeconds) {
        if (options_.fast) {
            harness_.runUntilIdle(maxSeconds);
            return;
        }
        engine::Scheduler* scheduler = harness_.director()->getScheduler();
        double end = harness_.now() + maxSeconds;
        while (scheduler->pendingFiniteCount() > 0 && harness_.now() < end) harness_.tick(harness_.frameInterval());
    }

    bool humanMayPlay() const {
        return desk_->gameState == 1 && desk_->turnPlayer == 1 && desk_->handPlayable && !desk_->touchLocked;
    }

    void playHumanCard() {
        Card* card = humanOutCard(*desk_);
        if (!card) {
            recorder_.violation("hands: the human is to play with an empty hand");
            summary_.aborted = true;
            return;
        }
        int before = recorder_.cardsPlayed;
        harness_.tap(ui::screenPoint(card));
        if (recorder_.cardsPlayed == before) {
            ++summary_.tapsMissed;
            desk_->playerOutCard(1, card);
        }
    }

    // The result panel's again button: the panel goes, the next deal begins 0.22 s later.
    void nextDeal() {
        harness_.sounds().clear();
        recorder_.beginDeal(harness_.now());
        if (desk_->scorePanel) desk_->scorePanel->onBtnAgain(nullptr);
        settle(1);
        if (desk_->gameState == 2) {  // the panel did not start it
            desk_->hideBanner();
            desk_->hideInterstitial();
            desk_->gameBegin();
        }
    }

    void showProgress(std::ostream& out, double wall) {
        shownProgress_ = true;
        double rate = wall > 0 ? summary_.deals / wall : 0;
        double left = rate > 0 ? (options_.deals - summary_.deals) / rate : 0;
        char buf[160];
        std::snprintf(buf, sizeof buf, "\rgostop-sim: %d/%d deals, %.0f deals/s, %.1f s left   ", summary_.deals,
                      options_.deals, rate, left);
        out << buf << std::flush;
    }

    const Options& options_;
    Summary& summary_;
    TempDataFolder temp_;
    GameApp app_;
    engine::headless::Harness harness_;
    Recorder recorder_;
    GameDesk* desk_ = nullptr;
    bool shownProgress_ = false;
};

}  // namespace

bool runSimulation(const Options& options, Summary& summary, std::ostream* progress, std::string& error) {
    if (!options.dataDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(options.dataDir, ec);
        if (!std::filesystem::is_directory(options.dataDir) || access(options.dataDir.c_str(), W_OK) != 0) {
            error = "cannot use the data folder '" + options.dataDir + "'";
            return false;
        }
    }
    std::FILE* log = nullptr;
    if (!options.logFile.empty()) {
        log = std::fopen(options.logFile.c_str(), "w");
        if (!log) {
            error = "cannot write the log file '" + options.logFile + "'";
            return false;
        }
        static char buffer[1 << 16];
        std::setvbuf(log, buffer, _IOFBF, sizeof buffer);
    }
    {
        auto run = std::make_unique<Run>(options, summary, log);
        run->play(progress);
    }
    if (log && std::fclose(log) != 0) {
        error = "could not finish writing the log file '" + options.logFile + "'";
        return false;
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
    if (s.tapsMissed) out << "taps missed:       " << s.tapsMissed << " (the card was then played directly)\n";
    if (s.aborted) out << "the run stopped early: the table could not go on\n";
}

void printSummaryJson(const Options& options, const Summary& s, std::ostream& out) {
    nlohmann::json ends = nlohmann::json::object();
    for (const char* key : {"stop", "points", "third_ppuk", "four_of_a_month"}) {
        auto it = s.ends.find(key);
        ends[key] = it == s.ends.end() ? 0 : it->second;
    }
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
    out << j.dump() << '\n';
}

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
    if (summary.violations > int(summary.violationLines.size()))
        err << "violation: ... and " << summary.violations - int(summary.violationLines.size()) << " more\n";
    return summary.violations == 0 && !summary.aborted ? 0 : 1;
}

}  // namespace sim
