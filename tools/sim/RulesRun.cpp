// Map: the recorder of a core run (log lines, checks, summary counts) · the scripted human's decisions
// counted under the names of the controls a full-table run taps · the run with its settings.
#include "RulesRun.h"

#include <chrono>
#include <memory>
#include <climits>
#include <csignal>
#include <cstdio>
#include <ostream>
#include <vector>

#include "DealLog.h"
#include "app/GameApp.h"
#include "engine/Settings.h"
#include "rules/Deciders.h"
#include "rules/Invariants.h"
#include "strong/StrongDecider.h"
#include "util/Random.h"

namespace sim {

namespace {

constexpr std::size_t keptViolationLines = 50;

volatile std::sig_atomic_t interruptSignal = 0;
extern "C" void onInterrupt(int sig) { interruptSignal = sig; }

// Writes the log, runs the checks and counts what the summary reports, from the steps of the core.
class CoreRecorder final : public rules::StepListener {
public:
    CoreRecorder(Summary& summary, std::FILE* log) : summary_(summary), log_(log) {}

    rules::DealProgress progress;
    int dealNumber = 0;
    int turnNumber = 0;

    void beginDeal(const rules::State& s) {
        ++dealNumber;
        turnNumber = 0;
        progress.turns[0] = progress.turns[1] = 0;
        progress.scoresBefore[0] = s.players[0].score;
        progress.scoresBefore[1] = s.players[1].score;
        turn_.open = false;
    }

    void violation(const std::string& what) {
        ++summary_.violations;
        if (summary_.violationLines.size() >= keptViolationLines) return;
        std::string line = "deal " + std::to_string(dealNumber);
        line += turnNumber > 0 ? ", turn " + std::to_string(turnNumber) : std::string(", before the first turn");
        summary_.violationLines.push_back(line + ": " + what);
    }

    void afterStep(const rules::State& s, const rules::Events& ev) override {
        for (const rules::Event& e : ev) take(s, e);
        // The captures are settled when the Go/Stop test is due: the turn's record is complete.
        if (s.next == rules::Step::GoStopTest && turn_.open) {
            ++progress.turns[turn_.player];
            rules::checkTurn(s, progress, found_);
            report();
            writeTurn(s);
            turn_.open = false;
        }
    }

private:
    void take(const rules::State& s, const rules::Event& e) {
        using rules::EventKind;
        using rules::Move;
        switch (e.kind) {
        case EventKind::Move:
            switch (e.move()) {
            case Move::Play:
                if (turn_.open && turn_.out < 0 && !rules::isBonus(e.code)) turn_.out = e.code;
                break;
            case Move::Draw:
            case Move::Flip:
                if (turn_.open && log_) turn_.flips.push_back(e.code);
                break;
            case Move::Capture:
            case Move::DealtBonus:
            case Move::BonusPlayed:
                if (turn_.open && log_) turn_.captured.push_back(e.code);
                break;
            case Move::Junk:
                if (turn_.open && log_) turn_.junk.push_back(e.code);
                break;
            default: break;
            }
            break;
        case EventKind::Happening: {
            if (!turn_.open) break;
            auto h = rules::Happening(e.what);
            if (h == rules::Happening::Ppuk) turn_.ppuk = true;
            if (log_) turn_.events.push_back(rules::happeningName(h));
            break;
        }
        case EventKind::TurnBegin:
            ++turnNumber;
            turn_.begin(s, e.player, log_ != nullptr);
            break;
        case EventKind::Redeal:
            ++summary_.redeals;
            if (log_) {
                redealLine(line_, dealNumber);
                write();
            }
            progress.turns[0] = progress.turns[1] = 0;
            turnNumber = 0;
            turn_.open = false;
            break;
        case EventKind::DealFinished: finished(s, e.arg - 8); break;
        default: break;
        }
    }

    void finished(const rules::State& s, int result) {
        bool thirdPpuk = false;
        if (turn_.open) {  // the deal ended inside the turn: a third ppuk
            thirdPpuk = turn_.ppuk;
            ++progress.turns[turn_.player];
            writeTurn(s);
            turn_.open = false;
        }
        rules::checkDealEnd(s, result, progress, found_);
        report();
        ++summary_.deals;
        ++summary_.wins[s.humanWon ? rules::kHuman : rules::kComputer];
        summary_.paid += s.paidAmount;
        const bool fourOfAMonth = result == rules::kEndHumanDealtFour || result == rules::kEndComputerDealtFour;
        const char* end = result == rules::kEndOnPoints ? "points"
                          : fourOfAMonth                ? "four_of_a_month"
                          : thirdPpuk                   ? "third_ppuk"
                                                        : "stop";
        ++summary_.ends[end];
        if (log_) {
            dealLine(line_, dealNumber, result, s);
            write();
            // A log that cannot be written (a full disk) ends the run at the deal its first flush failed in.
            if (std::ferror(log_)) summary_.aborted = true;
        }
    }

    void report() {
        for (const std::string& f : found_) violation(f);
        found_.clear();
    }

    void writeTurn(const rules::State& s) {
        if (!log_) return;
        turnLine(line_, dealNumber, turnNumber, turn_, s);
        write();
    }

    void write() { std::fwrite(line_.data(), 1, line_.size(), log_); }

    Summary& summary_;
    std::FILE* log_;
    TurnRecord turn_;
    std::string line_;
    std::vector<std::string> found_;
};

// The player on the human's seat (the scripted human's rule, or a level of the computer), each decision
// counted under the control a full-table run taps for it.
class CountedHuman final : public rules::Decider {
public:
    CountedHuman(Summary& summary, rules::Decider& rule) : summary_(summary), rule_(rule) {}
    long long hand = 0, choice = 0, yes = 0, no = 0, go = 0, stop = 0;

    int chooseCard(const rules::State& s, int player) override {
        ++hand;
        return rule_.chooseCard(s, player);
    }
    int chooseDeskCard(const rules::State& s, int player) override {
        ++choice;
        return rule_.chooseDeskCard(s, player);
    }
    bool septemberAsSkin(const rules::State& s, int player) override {
        bool y = rule_.septemberAsSkin(s, player);
        ++(y ? yes : no);
        return y;
    }
    bool callGo(const rules::State& s, int player) override {
        bool g = rule_.callGo(s, player);
        ++(g ? go : stop);
        return g;
    }
    void count() {
        auto add = [&](const char* name, long long n) {
            if (n) summary_.taps[name] += n;
        };
        add("hand card", hand);
        add("choice card", choice);
        add("yes", yes);
        add("no", no);
        add("go", go);
        add("stop", stop);
    }

private:
    Summary& summary_;
    rules::Decider& rule_;
};

// Every step to the recorder and to each strong seat (which hears what a shake shows).
class Listeners final : public rules::StepListener {
public:
    void add(rules::StepListener* l) { all_.push_back(l); }
    void afterStep(const rules::State& s, const rules::Events& ev) override {
        for (rules::StepListener* l : all_) l->afterStep(s, ev);
    }

private:
    std::vector<rules::StepListener*> all_;
};

}  // namespace

void runRulesOnly(const Options& options, Summary& summary, std::FILE* log, std::ostream* progress) {
    using clock = std::chrono::steady_clock;
    auto wallStart = clock::now();

    // The totals a full-table run would read at launch; without --data-dir a fresh folder, the defaults.
    std::unique_ptr<engine::Settings> store;
    if (!options.dataDir.empty()) store = std::make_unique<engine::Settings>(options.dataDir);
    rules::State s;
    s.players[0].score = store ? store->getIntegerForKey("score_0", 100000) : 100000;
    s.players[1].score = store ? store->getIntegerForKey("score_1", 100000) : 100000;
    const int gameCountAtStart = store ? store->getIntegerForKey("game_count", 0) : 0;

    CoreRecorder recorder(summary, log);
    recorder.progress.initialMoney = int64_t(s.players[0].score) + s.players[1].score;
    // The seats, as in a full-table run: the strong levels seeded from the run's seed, each seat with its
    // own stream.
    Listeners listeners;
    listeners.add(&recorder);
    rules::ClassicComputer classicComputer;
    strong::StrongDecider strongComputer(0, thinkingSeedFor(options.seed));
    rules::Decider& computer = options.computer == ComputerLevel::Strong ? static_cast<rules::Decider&>(strongComputer)
                                                                           : classicComputer;
    if (options.computer == ComputerLevel::Strong) listeners.add(&strongComputer);
    rules::ScriptedHuman scriptedHuman;
    strong::ClassicSeat classicHuman;
    strong::StrongDecider strongHuman(1, thinkingSeedFor(options.seed));
    rules::Decider* humanRule = &scriptedHuman;
    if (options.human == HumanSeat::Classic) humanRule = &classicHuman;
    if (options.human == HumanSeat::Strong) {
        humanRule = &strongHuman;
        listeners.add(&strongHuman);
    }
    CountedHuman human(summary, *humanRule);
    rules::SeededRandom random(options.seed);
    rules::RandomDraw draw = rules::RandomDraw::of(random);
    rules::Events events;
    events.places = false;  // the log names cards, not where they lie on the screen

    interruptSignal = 0;
    auto oldInt = std::signal(SIGINT, onInterrupt);
    auto oldTerm = std::signal(SIGTERM, onInterrupt);

    summary.taps["start"] = 1;
    auto lastProgress = wallStart;
    for (int deal = 0; deal < options.deals; ++deal) {
        if (interruptSignal || summary.aborted) break;
        if (deal > 0) ++summary.taps["play again"];
        recorder.beginDeal(s);
        int result = rules::playDeal(s, draw, computer, human, &events, &listeners);
        if (options.afterDeal) options.afterDeal(s, deal + 1);
        if (result == rules::kStalled) {
            recorder.violation("stuck: the deal could not go on (game state " + std::to_string(s.gameState) +
                               ", turn of player " + std::to_string(s.turnPlayer) + ")");
            summary.aborted = true;
            break;
        }
        if (progress && (deal & 1023) == 1023) {
            auto now = clock::now();
            if (now - lastProgress > std::chrono::milliseconds(500)) {
                lastProgress = now;
                double wall = std::chrono::duration<double>(now - wallStart).count();
                char buf[160];
                std::snprintf(buf, sizeof buf, "\rgostop-sim: %d/%d deals, %.0f deals/s   ", summary.deals,
                              options.deals, wall > 0 ? summary.deals / wall : 0.0);
                *progress << buf << std::flush;
            }
        }
    }
    human.count();
    if (interruptSignal) {
        summary.aborted = true;
        summary.interrupted = true;
    }
    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);

    if (store) {
        // What a full-table run leaves: the language of the launch (the headless device's, English), the import done, the totals and the
        // number of finished deals, in one save.
        engine::Settings::Batch batch(*store);
        store->setIntegerForKey("language", GameApp::languageSetting(engine::LanguageType::ENGLISH));
        store->setBoolForKey("have_read_old_score", true);
        store->setIntegerForKey("score_0", s.players[0].score);
        store->setIntegerForKey("score_1", s.players[1].score);
        long long count = (long long)gameCountAtStart + summary.deals;
        store->setIntegerForKey("game_count", count < INT_MAX ? int(count) : INT_MAX);
    }
    summary.virtualSeconds = 0;
    summary.wallSeconds = std::chrono::duration<double>(clock::now() - wallStart).count();
    if (progress && summary.deals > 1023) *progress << '\n';
}

}  // namespace sim
