// Map: the event generator · the situations a touch meets (for the coverage counts) · the events ·
// the checks after every event · the run.
#include "Monkey.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Invariants.h"
#include "Recorder.h"
#include "ScriptedHuman.h"
#include "Session.h"
#include "cards/Card.h"
#include "controls/Controls.h"
#include "panels/GoStopPanel.h"
#include "panels/ScorePanel.h"
#include "panels/SelOnePanel.h"
#include "panels/UsePiPanel.h"
#include "players/Player.h"
#include "rules/Codes.h"
#include "table/GameDesk.h"

namespace sim {

namespace {

using engine::Vec2;

// SplitMix64: small, fast and the same on every platform, so a seed names one run everywhere.
class Generator {
public:
    explicit Generator(uint64_t seed) : state_(seed ^ 0x6d6f6e6b6579ull) {}
    // The state moves on by a fixed step and the output is a scrambled copy of it. An added,
    // dropped or reordered draw shifts all later ones, so the same seed then gives a different
    // run.
    uint64_t next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        return z ^ (z >> 31);
    }
    // The top 53 bits divided by 2^53, as many as a double holds exactly, so the largest result is
    // just under 1 and chance(1) always holds.
    double uniform() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }  // [0, 1)
    double uniform(double lo, double hi) { return lo + (hi - lo) * uniform(); }
    std::size_t below(std::size_t n) { return n ? std::size_t(next() % n) : 0; }
    bool chance(double p) { return uniform() < p; }

private:
    uint64_t state_;
};

// Bounds of one deal (and of the wait for the next one to begin).
constexpr long long dealEventLimit = 20000;
constexpr double dealForegroundSeconds = 3600;

const char* questionName(GameDesk::Question q) {
    switch (q) {
    case GameDesk::Question::None: return "none";
    case GameDesk::Question::OutChoice: return "choice for the played card";
    case GameDesk::Question::OpenChoice: return "choice for the flipped card";
    case GameDesk::Question::September: return "September animal";
    case GameDesk::Question::GoStop: return "Go or Stop";
    }
    return "?";
}

class MonkeyRun {
public:
    MonkeyRun(const Options& options, Summary& summary, std::FILE* log)
        : options_(options), summary_(summary), log_(log), temp_(options.dataDir.empty()), random_(options.seed) {}

    void play(std::ostream* progress);

private:
    // --- the situations a touch meets ---
    void noteSituation(const char* touchKind) {
        GameDesk* d = s().desk;
        auto note = [&](const char* what) { ++summary_.monkeyCoverage[std::string(touchKind) + " " + what]; };
        if (ui::helpShown(d)) note("in the help");
        else if (d->menuLayer && d->menuLayer->isVisible()) note("on the title face");
        else if (d->scorePanel && d->scorePanel->isVisible() && d->scorePanel->content->getOpacity() > 0)
            note("on the result panel");
        else if (d->gameState == rules::kDealFinished) note("after the deal");
        else if (d->pendingQuestion != GameDesk::Question::None) note("on a question panel");
        else if (r().turnNumber == 0 && d->gameState == rules::kDealPlaying) note("during the deal");
        else if (d->gameState == rules::kDealPlaying && d->turnPlayer == rules::kComputer) note("in the computer's turn");
        else if (s().busy()) note("during a flight");
        else if (s().humanMayPlay()) note("in the human's turn");
        else note("elsewhere");
    }

    // --- the events ---
    Vec2 randomPoint() {
        engine::Size f = s().desk->getFrameSize();
        double margin = 0.05;
        // The two draws one after the other, y first: the language leaves the order of a call's
        // arguments open, and another compiler would otherwise make another run of the same seed.
        double y = random_.uniform(-margin, 1 + margin);
        double x = random_.uniform(-margin, 1 + margin);
        return Vec2(float(x * f.width), float(y * f.height));
    }

    // Cards and panel buttons are gathered without a look at whether they are visible or usable,
    // the computer's hand included, so some taps aim at things that should not answer. Null nodes
    // are left out, and the points are taken afresh at each call because cards move.
    std::vector<Vec2> controlPoints() {
        GameDesk* d = s().desk;
        std::vector<Vec2> points;
        auto add = [&](const engine::Node* n) {
            if (n) points.push_back(ui::screenPoint(n));
        };
        auto addOpt = [&](std::optional<Vec2> p) {
            if (p) points.push_back(*p);
        };
        for (Player* p : d->players)
            for (Card* c : p->hand) add(c);
        for (Card* c : d->deskCards) add(c);
        if (!d->stock.empty()) add(d->stock.back());
        for (SelOnePanel* panel : {d->outChoicePanel, d->openChoicePanel})
            if (panel) {
                add(panel->leftCard);
                add(panel->rightCard);
            }
        if (d->goStopPanel) {
            add(d->goStopPanel->goButton);
            add(d->goStopPanel->stopButton);
        }
        if (d->usePiPanel) {
            add(d->usePiPanel->yesButton);
            add(d->usePiPanel->noButton);
        }
        if (d->scorePanel) {
            add(d->scorePanel->playAgainButton);
            add(d->scorePanel->closeButton);
        }
        add(d->againButton);
        addOpt(ui::startButton(d));
        addOpt(ui::titleHelpButton(d));
        addOpt(ui::gameHelpButton(d));
        addOpt(ui::soundSwitch(d));
        addOpt(ui::helpClose(d));
        return points;
    }

    Vec2 nearControl() {
        std::vector<Vec2> points = controlPoints();
        if (points.empty()) return randomPoint();
        Vec2 p = points[random_.below(points.size())];
        if (random_.chance(0.4)) {
            float reach = 40 * s().desk->scale;
            double dy = random_.uniform(-reach, reach);  // y first, as in randomPoint
            double dx = random_.uniform(-reach, reach);
            p = p + Vec2(float(dx), float(dy));
        }
        return p;
    }

    // Names the event about to be sent, for the messages of checks that fire while it runs.
    const char* mark(const char* name) {
        r().eventName = name;
        return name;
    }

    // A time step: mostly short (a frame or less), sometimes long, now and then until the table is idle.
    const char* passTime(double longest) {
        double u = random_.uniform();
        // Settling runs the table on until it is idle, which does not fit a game in the
        // background; there the draw falls through to a short step.
        if (u < 0.05 && !background_) {
            mark("time until idle");
            s().settle(60);
            return "time until idle";
        }
        double dt = u < 0.5    ? random_.uniform(0, 2.0 / 60)
                    : u < 0.85 ? random_.uniform(0, 0.4)
                               : random_.uniform(0.4, longest);
        mark("time");
        if (random_.chance(0.3)) h().advance(dt);  // whole frames
        else h().tick(dt);                          // one step of exactly dt
        return "time";
    }

    const char* touchEvent() {
        // A finger that is down moves, lifts or is cancelled.
        for (int id = 1; id >= 0; --id) {
            if (!fingerDown_[id] || !random_.chance(0.6)) continue;
            double u = random_.uniform();
            if (u < 0.55) {
                double dy = random_.uniform(-60, 60);  // y first, as in randomPoint
                double dx = random_.uniform(-60, 60);
                Vec2 step(float(dx * s().desk->scale), float(dy * s().desk->scale));
                if (random_.chance(0.15)) step = randomPoint() - fingerAt_[id];
                fingerAt_[id] = fingerAt_[id] + step;
                mark("touch moved");
                h().touchMoved(fingerAt_[id], id);
                return "touch moved";
            }
            fingerDown_[id] = false;
            if (u < 0.9) {
                liftedNow_ = true;
                mayPlayAtLift_ = s().humanMayPlay();
                mark("touch ended");
                h().touchEnded(fingerAt_[id], id);
                return "touch ended";
            }
            ++summary_.monkeyCoverage["touch cancelled"];
            mark("touch cancelled");
            h().touchCancelled(fingerAt_[id], id);
            return "touch cancelled";
        }
        return nullptr;
    }

    const char* beginTouch(Vec2 p) {
        int id = fingerDown_[0] ? 1 : 0;
        // Finger 1 is chosen only when finger 0 is down, so this holds only with both down;
        // foregroundEvent then passes time instead.
        if (fingerDown_[id]) return nullptr;
        noteSituation(id ? "second finger" : "touch");
        fingerDown_[id] = true;
        fingerAt_[id] = p;
        mark("touch began");
        h().touchBegan(p, id);
        return "touch began";
    }

    // A tap is a whole touch, so it borrows a free finger and leaves fingerDown_ as it was. With
    // both fingers held there is none to borrow and the result is null.
    const char* tapAt(Vec2 p, const char* kind) {
        if (fingerDown_[0] && fingerDown_[1]) return nullptr;
        int id = fingerDown_[0] ? 1 : 0;
        noteSituation("tap");
        liftedNow_ = true;
        mayPlayAtLift_ = s().humanMayPlay();
        mark(kind);
        h().tap(p, id);
        return kind;
    }

    const char* foregroundEvent() {
        if (repeatPending_) {  // the second tap of a double tap, at once or a moment later
            // Cleared before the tap is sent, so a control tap is followed by one repeat at most.
            repeatPending_ = false;
            if (random_.chance(0.5)) h().tick(random_.uniform(0, 0.08));
            if (const char* e = tapAt(repeatAt_, "second tap")) return e;
        }
        if (const char* e = touchEvent()) return e;
        // Shares of the draws that get this far: 24% time, 22% scripted tap, 20% random tap, 22%
        // tap near a control, 8% touch held down, 2% help and 2% background. A choice that cannot
        // be carried out becomes a passage of time, so the caller gets a name in each case.
        double u = random_.uniform();
        if (u < 0.24) return passTime(2.5);
        if (u < 0.46) {
            if (!s().busy())
                if (auto tap = scriptedTap(*s().desk)) {
                    liftedNow_ = true;
                    mayPlayAtLift_ = s().humanMayPlay();
                    mark("scripted tap");
                    bool alone = !fingerDown_[0] && !fingerDown_[1];
                    // Counted before the tap to compare with after it: the same count on a table
                    // that is still idle means that nothing reacted.
                    long long events = r().tableEvents;
                    h().tap(tap->point, fingerDown_[0] ? 1 : 0);
                    // The control the idle table waits on answers a tap (a menu follows one finger at a
                    // time, so this holds only with no other finger down).
                    if (alone && !s().busy() && r().tableEvents == events) {
                        char where[64];
                        std::snprintf(where, sizeof where, " at (%.0f, %.0f)", double(tap->point.x),
                                      double(tap->point.y));
                        r().violation(std::string("stall: the ") + tap->control + where + " did not answer a tap");
                        summary_.aborted = true;
                    }
                    return "scripted tap";
                }
            return passTime(0.3);
        }
        const char* e = nullptr;
        if (u < 0.66) e = tapAt(randomPoint(), "tap");
        else if (u < 0.88) {
            Vec2 p = nearControl();
            e = tapAt(p, "control tap");
            if (e && random_.chance(0.15)) {
                repeatPending_ = true;
                repeatAt_ = p;
            }
        }
        else if (u < 0.96) e = beginTouch(random_.chance(0.5) ? randomPoint() : nearControl());
        else if (u < 0.98) {
            std::optional<Vec2> help = ui::titleHelpButton(s().desk);
            if (!help) help = ui::gameHelpButton(s().desk);
            if (help) e = tapAt(*help, "help button");
        } else {
            mark("background");
            // Held fingers are cancelled before the game leaves the foreground, so no touch stays
            // open over the pause and touchEvent finds none on return.
            for (int id = 0; id < 2; ++id)
                if (fingerDown_[id]) {
                    fingerDown_[id] = false;
                    h().touchCancelled(fingerAt_[id], id);
                }
            h().enterBackground();
            background_ = true;
            ++summary_.monkeyCoverage["background"];
            return "background";
        }
        return e ? e : passTime(0.3);
    }

    const char* backgroundEvent() {
        // Three in ten events in the background bring the game back, so a stay lasts 1 / 0.3, or
        // about 3.3 events on average, the return included.
        if (random_.chance(0.3)) {
            mark("foreground");
            h().enterForeground();
            background_ = false;
            return "foreground";
        }
        return passTime(5);
    }

    // --- the checks after every event ---
    void checkEvent(int playedBefore, GameDesk::Question questionBefore, long long tableBefore,
                    double schedulerBefore, bool helpBefore);
    void checkStall();
    void checkBounds(double foregroundStep);

    Session& s() { return *session_; }
    Recorder& r() { return session_->recorder(); }
    engine::headless::Harness& h() { return session_->harness(); }
    // Ends the running launch (if any) and launches the game again on the same settings folder.
    bool launch();

    const Options& options_;
    Summary& summary_;
    std::FILE* log_;
    TempDataFolder temp_;
    Options launchOptions_;  // the options of the running launch (its own shuffle seed)
    // Declared after temp_ and launchOptions_, so it is destroyed before them when the run ends.
    std::unique_ptr<Session> session_;
    int launches_ = 0;
    // The stored totals and deal count as the last launch left them, to compare with the next.
    bool haveStored_ = false;
    int storedScore_[2] = {0, 0};
    int storedCount_ = 0;
    Generator random_;
    bool background_ = false;
    bool fingerDown_[2] = {false, false};
    Vec2 fingerAt_[2];
    bool repeatPending_ = false;  // a double tap's second tap comes next
    Vec2 repeatAt_;
    bool liftedNow_ = false;      // the event lifted a finger (a tap or the end of a touch)
    bool mayPlayAtLift_ = false;  // ... while the human could play
    std::vector<std::string> found_;
    // The deal bounds: what was counted since the deal (or the wait for the next one) began.
    int markDeal_ = -1;
    bool markEnded_ = true;
    long long eventsSince_ = 0;
    double foregroundSince_ = 0;
};

// The arguments hold what play() read before the event was sent. The human's card count and an
// open question may change only in an event that lifted a finger, and the card count only if the
// human could play at that moment.
void MonkeyRun::checkEvent(int playedBefore, GameDesk::Question questionBefore,
                           long long tableBefore, double schedulerBefore, bool helpBefore) {
    GameDesk* d = s().desk;
    if (r().dealNumber > 0) {  // before the first deal no card has been dealt out of the box
        checkMoment(*d, r().progress, r().dealing(), found_);
        r().report(found_);
    }

    if (r().cardsPlayed != playedBefore) {
        ++summary_.monkeyCoverage["human card played by a tap"];
        if (!liftedNow_) r().violation("touch: a card left the human's hand without a tap");
        else if (!mayPlayAtLift_)
            r().violation("touch: a tap played a card of the human outside the human's turn (game state " +
                         std::to_string(d->gameState) + ", turn of player " + std::to_string(d->turnPlayer) + ")");
    }
    if (questionBefore != GameDesk::Question::None && d->pendingQuestion != questionBefore) {
        ++summary_.monkeyCoverage["question answered by a tap"];
        if (!liftedNow_)
            r().violation(std::string("touch: the question (") + questionName(questionBefore) +
                          ") closed without a tap");
    }
    if (!helpBefore && ui::helpShown(d)) ++summary_.monkeyCoverage["help opened"];

    // background_ is the state after the event, so the event that enters the background is itself
    // held to this: the table count and the scheduler's time must equal the values from before it.
    // The event that returns to the foreground goes to checkStall instead.
    if (background_) {
        if (r().tableEvents != tableBefore) r().violation("background: the table played on in the background");
        if (h().director()->getScheduler()->getTime() != schedulerBefore)
            r().violation("background: timed steps ran in the background");
    } else {
        checkStall();
    }
}

// In the foreground the table is running timed steps or waiting on something the player can use.
void MonkeyRun::checkStall() {
    if (s().busy()) return;
    GameDesk* d = s().desk;
    using Q = GameDesk::Question;
    bool goStop = ui::goButton(d) || ui::stopButton(d);
    bool september = ui::yesButton(d) || ui::noButton(d);
    bool choice = ui::choiceCard(d, 0) || ui::choiceCard(d, 1);
    auto stall = [&](const std::string& what) {
        r().violation("stall: " + what + " (game state " + std::to_string(d->gameState) + ", turn of player " +
                     std::to_string(d->turnPlayer) + ", question " + questionName(d->pendingQuestion) + ")");
        summary_.aborted = true;
    };
    switch (d->pendingQuestion) {
    case Q::GoStop:
        if (!goStop) return stall("the Go or Stop question is open but its panel is not up");
        break;
    case Q::September:
        if (!september) return stall("the September question is open but its panel is not up");
        break;
    case Q::OutChoice:
    case Q::OpenChoice:
        if (!choice) return stall("a card choice is open but its panel is not up");
        break;
    case Q::None: break;
    }
    if (goStop && d->pendingQuestion != Q::GoStop) return stall("the Go/Stop panel is up with no question open");
    if (september && d->pendingQuestion != Q::September)
        return stall("the September panel is up with no question open");
    if (choice && d->pendingQuestion != Q::OutChoice && d->pendingQuestion != Q::OpenChoice)
        return stall("a card choice panel is up with no choice open");
    if (s().humanMayPlay() && d->pendingQuestion != Q::None)
        r().violation("state: the hand is playable while a question is open");

    if (d->gameState == rules::kDealPlaying && d->againButton && (d->againButton->isVisible() || d->againButton->isEnabled()))
        r().violation("state: the table's again button is usable during a deal");
    if (d->gameState == rules::kDealPlaying && d->scorePanel && d->scorePanel->touchListener->isSwallowTouches())
        r().violation("state: the result panel keeps touches from the table during a deal");

    bool waiting = s().humanMayPlay() || goStop || september || choice || ui::resultPlayAgain(d) ||
                   ui::resultClose(d) || ui::tableAgain(d) || ui::helpClose(d) || ui::startButton(d);
    if (!waiting) return stall("the table is idle and waits for nothing the player can use");
    if (!scriptedTap(*d)) stall("the scripted player finds no control to go on with");
}

void MonkeyRun::checkBounds(double foregroundStep) {
    // A new deal number or a change of dealEnded opens a new stretch, so a deal and the wait after
    // it are each counted from 0. The event that made the change is not counted itself.
    if (r().dealNumber != markDeal_ || r().dealEnded != markEnded_) {
        markDeal_ = r().dealNumber;
        markEnded_ = r().dealEnded;
        eventsSince_ = 0;
        foregroundSince_ = 0;
        return;
    }
    ++eventsSince_;
    foregroundSince_ += foregroundStep;
    // The 20000th event still passes; the 20001st, or a total above 3600 virtual seconds, ends the
    // run.
    if (eventsSince_ > dealEventLimit || foregroundSince_ > dealForegroundSeconds) {
        r().violation(std::string("time: ") + (r().dealEnded ? "the next deal did not begin" : "the deal did not end") +
                     " within " + std::to_string(dealEventLimit) + " events and " +
                     std::to_string(int(dealForegroundSeconds)) + " virtual seconds in the foreground");
        summary_.aborted = true;
    }
}

// Serves the first launch too, which has no session to end and nothing stored to compare. When it
// returns false, play() leaves its loop.
bool MonkeyRun::launch() {
    if (session_) {
        // The totals must be read before reset() ends the session they come from. The old session
        // is gone before the new one is made, so the two do not share the settings folder at one
        // time.
        GameDesk* d = session_->desk;
        haveStored_ = d != nullptr;
        if (d) {
            storedScore_[0] = d->players[0]->score;
            storedScore_[1] = d->players[1]->score;
            storedCount_ = session_->recorder().settings->getIntegerForKey("game_count", 0);
        }
        session_.reset();
    }
    // Touches, the background state and a pending repeat belong to the launch that has ended.
    // markDeal_ is reset because deals are numbered from 1 again: deal 1 after another launch's
    // deal 1 could otherwise carry the old event count on.
    fingerDown_[0] = fingerDown_[1] = false;
    background_ = repeatPending_ = false;
    markDeal_ = -1;
    // Each launch shuffles from a seed of its own (the first from --seed itself), as a new start of
    // the game would.
    launchOptions_ = options_;
    // Later seeds come from a generator of their own, so random_ and its event sequence are not
    // disturbed. With seed 5 the launches use 5, then Generator(6).next(), then
    // Generator(7).next().
    launchOptions_.seed = launches_ == 0 ? options_.seed : Generator(options_.seed + uint64_t(launches_)).next();
    session_ = std::make_unique<Session>(launchOptions_, summary_, log_,
                                         options_.dataDir.empty() ? temp_.path() : options_.dataDir);
    ++launches_;
    r().launchNumber = launches_;
    // In the log, each launch's deals follow a line of their own (they are numbered from 1 again).
    if (log_) std::fprintf(log_, "{\"type\":\"launch\",\"launch\":%d}\n", launches_);
    ++summary_.monkeyCoverage["launch"];
    if (!s().launch()) return false;
    // The totals and the deal count come back as the last finished deal stored them.
    GameDesk* d = s().desk;
    if (haveStored_ && (d->players[0]->score != storedScore_[0] || d->players[1]->score != storedScore_[1] ||
                        r().settings->getIntegerForKey("game_count", 0) != storedCount_))
        r().violation("relaunch: the totals " + std::to_string(d->players[0]->score) + " and " +
                      std::to_string(d->players[1]->score) + " (deal count " +
                      std::to_string(r().settings->getIntegerForKey("game_count", 0)) + ") were read back, not " +
                      std::to_string(storedScore_[0]) + " and " + std::to_string(storedScore_[1]) + " (" +
                      std::to_string(storedCount_) + ")");
    return true;
}

void MonkeyRun::play(std::ostream* progress) {
    using clock = std::chrono::steady_clock;
    auto wallStart = clock::now();
    auto lastProgress = wallStart;
    bool shown = false;
    Summary& summary = summary_;
    auto showProgress = [&](double wall) {
        shown = true;
        // The two guards avoid a division by zero. For example, 30000 of 100000 events after 3 s
        // give 10000 events/s and 7 s left.
        double rate = wall > 0 ? double(summary.events) / wall : 0;
        double left = rate > 0 ? double(options_.monkeyEvents - summary.events) / rate : 0;
        char buf[200];
        std::snprintf(buf, sizeof buf,
                      "\rgostop-sim monkey: %lld/%lld events, %d deals, %d failures, %.0f events/s, %.1f s left   ",
                      summary.events, options_.monkeyEvents, summary.deals, summary.violations, rate, left);
        *progress << buf << std::flush;
    };

    double virtualSeconds = 0;  // of the launches before the running one
    bool running = launch();
    while (running && summary.events < options_.monkeyEvents && !summary.aborted) {
        // Now and then the game is quit and launched again, so the title face, the launch and the
        // reading back of the totals get their share of events too.
        if (!background_ && random_.chance(1.0 / 3000)) {
            // Added before launch(), which replaces the session and with it the clock that now()
            // reads. A relaunch goes round the event count below, so it is not one of the
            // monkeyEvents.
            virtualSeconds += h().now();
            running = launch();
            continue;
        }
        GameDesk* d = s().desk;
        int playedBefore = r().cardsPlayed;
        GameDesk::Question questionBefore = d->pendingQuestion;
        long long tableBefore = r().tableEvents;
        double schedulerBefore = h().director()->getScheduler()->getTime();
        bool helpBefore = ui::helpShown(d);
        bool wasBackground = background_;
        double timeBefore = h().now();
        // Without this, a finger lifted in an earlier event would excuse a card that leaves the
        // hand in this one.
        liftedNow_ = false;

        r().eventNumber = summary.events + 1;
        // A general name until the event method calls mark(), for violations raised before that,
        // as in the short pause before a second tap.
        r().eventName = "event";
        const char* name = background_ ? backgroundEvent() : foregroundEvent();
        ++summary.events;
        r().eventName = name;
        if (options_.afterEvent) options_.afterEvent(*d, summary.events, background_);

        checkEvent(playedBefore, questionBefore, tableBefore, schedulerBefore, helpBefore);
        // Uses the state from before the event, so time passed in the background does not count
        // against the deal, though the event itself does.
        checkBounds(wasBackground ? 0 : h().now() - timeBefore);

        // Emptied past 4096 entries, so the list does not grow with the length of the run.
        if (h().sounds().entries().size() > 4096) h().sounds().clear();
        // The clock is read once in 1024 events and the line is redrawn only after more than half
        // a second, so showing progress costs little.
        if (progress && (summary.events & 1023) == 0) {
            auto now = clock::now();
            if (now - lastProgress > std::chrono::milliseconds(500)) {
                lastProgress = now;
                showProgress(std::chrono::duration<double>(now - wallStart).count());
            }
        }
    }
    // Reached after a failed launch as well, so the session's time is still added. A game left in
    // the background is brought back first, and -1 cannot be mistaken for an event's number, as
    // those start at 1.
    if (session_) {
        if (background_) h().enterForeground();
        r().eventNumber = -1;
        virtualSeconds += h().now();
    }
    summary.wallSeconds = std::chrono::duration<double>(clock::now() - wallStart).count();
    summary.virtualSeconds = virtualSeconds;
    // Only a run that has already drawn a progress line gets the final one and the line break that
    // ends it.
    if (progress && shown) {
        showProgress(summary.wallSeconds);
        *progress << '\n';
    }
}

}  // namespace

// The run and its session end with this call, while the results stay in summary. A null progress
// turns the progress line off.
void runMonkey(const Options& options, Summary& summary, std::FILE* log, std::ostream* progress) {
    auto run = std::make_unique<MonkeyRun>(options, summary, log);
    run->play(progress);
}

}  // namespace sim
