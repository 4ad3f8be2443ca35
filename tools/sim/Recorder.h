// The simulator's observer of the table: it writes the log lines, runs the invariant checks after
// every turn and every deal, counts what the summary reports, and keeps track of which deal is being
// played.
//
// Deals are told apart by their shuffles: the table draws on its random source only to shuffle (one
// burst of calls in gameBegin), so the simulator hands it a source that calls noteShuffleDraw. The
// first table event after a shuffle that follows a finished deal begins the next deal; a shuffle after
// a void deal (four of a month on the desk) deals the same deal again. A shuffle at any other moment is
// a new deal dealt over one in progress, and a second end without a shuffle between is a deal that
// ended twice: both are violations.
#pragma once

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "DealLog.h"
#include "Invariants.h"
#include "Simulator.h"
#include "table/GameDesk.h"

namespace engine {
class Settings;
}

namespace sim {

class Recorder : public GameObserver {
public:
    // `clock` gives the virtual time (for the deal's start); `log` may be null.
    Recorder(Summary& summary, std::FILE* log, std::function<double()> clock)
        : summary_(summary), log_(log), clock_(std::move(clock)) {}

    GameDesk* desk = nullptr;
    engine::Settings* settings = nullptr;
    DealProgress progress;
    int dealNumber = 0;     // the deal being played, from 1 (0 before the first shuffle)
    int turnNumber = 0;     // the turn being played in it, from 1
    bool dealEnded = true;  // no deal in progress (before the first, or after gameFinish)
    int cardsPlayed = 0;    // cards that left the human's hand
    long long tableEvents = 0;  // observer calls and shuffle draws so far (the table doing something)
    double dealStart = 0;   // virtual time of the deal's shuffle
    int gameCountAtStart = 0;
    // When set, violations name this launch and event of a monkey run ("launch L", "event N (what)").
    int launchNumber = 0;
    long long eventNumber = -1;
    const char* eventName = "";

    // A deal is being dealt: its shuffle came, its first turn has not begun.
    bool dealing() const { return dealEnded ? shuffledSinceEnd_ : turnNumber == 0; }

    // The table's random source calls this on every draw.
    void noteShuffleDraw();
    // Takes the table's two totals as the ones before the next deal (or the one under way, which has
    // not paid yet). Called at every shuffle and once the table is known.
    void noteTotals();
    // Records a broken rule, naming the deal, the turn and (in a monkey run) the event.
    void violation(const std::string& what);
    // Records the lines a check found (each a violation) and empties the list.
    void report(std::vector<std::string>& found);

    // --- GameObserver ---
    void onTurnBegin(int player) override;
    void onCardPlayed(int player, Card* card) override;
    void onCardFlipped(Card* card) override;
    void onCardCaptured(int player, Card* card) override;
    void onJunkTaken(int player, Card* card) override;
    void onEvent(int player, const std::string& event) override;
    void onTurnSettled(int player) override;
    void onRedeal() override;
    void onDealFinished(int result) override;

private:
    // Begins the next deal when a shuffle came after the last one ended (see the header comment).
    void syncDeal();
    void beginDeal();
    void write();
    void writeTurn();
    void writeDeal(int result);
    // The table's state as the core's, taken when it is read.
    const rules::State& state();

    Summary& summary_;
    std::FILE* log_;
    std::function<double()> clock_;
    TurnRecord turn_;
    rules::State state_;
    std::string line_;
    std::vector<std::string> found_;
    bool shuffledSinceEnd_ = false;  // a shuffle since the last deal ended (or since the start)
    bool redealPending_ = false;     // a void deal waits for its shuffle and first turn
    bool redealShuffled_ = false;    // ... and has had its shuffle
    bool shuffleOpen_ = false;       // the draws seen since the last table event belong to one shuffle
    double shuffleTime_ = 0;
    int shuffleGameCount_ = 0;
    int shuffleScores_[2] = {100000, 100000};  // the totals when the deal's shuffle began
};

}  // namespace sim
