// Map: deal tracking (shuffles, beginnings, violations) · the observer calls · the log lines.
#include "Recorder.h"

#include <climits>
#include <cstdio>

#include "cards/Card.h"
#include "engine/Settings.h"
#include "TableSnapshot.h"
#include "players/Player.h"

namespace sim {

namespace {

// The cap limits only the kept text: summary_.violations goes on counting, so the total can be
// larger than the number of stored lines.
constexpr std::size_t keptViolationLines = 50;

// The table's happening names are the core's; an unknown one is kept as "?".
const char* happeningNameOf(const std::string& event) {
    for (int h = 0; h <= int(rules::Happening::September); ++h)
        if (event == rules::happeningName(rules::Happening(h))) return rules::happeningName(rules::Happening(h));
    return "?";
}

}  // namespace

// --- deal tracking --------------------------------------------------------------------------------

void Recorder::noteShuffleDraw() {
    ++tableEvents;
    if (shuffleOpen_) return;  // the rest of the same shuffle
    shuffleOpen_ = true;
    if (redealPending_) {  // the void deal dealt again, once
        if (redealShuffled_) violation("deal: deal " + std::to_string(dealNumber) + " was dealt again twice");
        redealShuffled_ = true;
        return;
    }
    if (!dealEnded) {
        violation("deal: a new deal was shuffled while deal " + std::to_string(dealNumber) + " was in progress");
        return;
    }
    shuffledSinceEnd_ = true;
    shuffleTime_ = clock_ ? clock_() : 0;
    // Read now: a deal that ends at once (four of a month in a hand) counts itself before its first event.
    shuffleGameCount_ = settings ? settings->getIntegerForKey("game_count", 0) : 0;
    if (desk) noteTotals();
}

void Recorder::noteTotals() {
    for (std::size_t i = 0; i < 2 && desk && i < desk->players.size(); ++i) shuffleScores_[i] = desk->players[i]->score;
    if (!dealEnded) {  // a deal under way has not paid yet: these are its totals before the deal too
        progress.scoresBefore[0] = shuffleScores_[0];
        progress.scoresBefore[1] = shuffleScores_[1];
    }
}

// Each observer method calls this first, so a call that opens a new deal is already booked under
// the new number. Clearing shuffleOpen_ makes the next draw count as a new shuffle.
void Recorder::syncDeal() {
    ++tableEvents;
    shuffleOpen_ = false;
    if (dealEnded && shuffledSinceEnd_) beginDeal();
}

void Recorder::beginDeal() {
    ++dealNumber;
    turnNumber = 0;
    progress.turns[0] = progress.turns[1] = 0;
    turn_.open = false;
    dealEnded = false;
    shuffledSinceEnd_ = false;
    dealStart = shuffleTime_;
    gameCountAtStart = shuffleGameCount_;
    progress.scoresBefore[0] = shuffleScores_[0];
    progress.scoresBefore[1] = shuffleScores_[1];
}

const rules::State& Recorder::state() {
    state_ = snapshot(*desk);
    return state_;
}

// A scripted run gives a line such as "deal 7, turn 3: ..."; launch and event appear only when
// they have been set. The count rises before the cap is tested.
void Recorder::violation(const std::string& what) {
    ++summary_.violations;
    if (summary_.violationLines.size() < keptViolationLines) {
        std::string line = launchNumber > 0 ? "launch " + std::to_string(launchNumber) + ", " : std::string();
        line += "deal " + std::to_string(dealNumber);
        line += turnNumber > 0 ? ", turn " + std::to_string(turnNumber) : std::string(", before the first turn");
        if (eventNumber >= 0) line += ", event " + std::to_string(eventNumber) + " (" + eventName + ")";
        line += ": " + what;
        summary_.violationLines.push_back(std::move(line));
    }
}

// The list is emptied because found_ is reused by the next check, which would otherwise report the
// old lines again.
void Recorder::report(std::vector<std::string>& found) {
    for (const std::string& f : found) violation(f);
    found.clear();
}

// --- the observer calls ---------------------------------------------------------------------------

void Recorder::onTurnBegin(int player) {
    syncDeal();
    redealPending_ = redealShuffled_ = false;
    ++turnNumber;
    turn_.begin(log_ ? state() : state_, player, log_ != nullptr);
}

void Recorder::onCardPlayed(int player, Card* card) {
    syncDeal();
    // Player 1 is the human. Bonus cards and the later cards of a bomb count here too, unlike for
    // the out card below.
    if (player == 1) ++cardsPlayed;
    // The turn's out card: the first one that is not a bonus card (a bonus card is replaced by a draw
    // and the player plays again; a bomb's other cards follow its first).
    if (turn_.open && turn_.out < 0 && !card->isDoubleSkin() && !card->isTripleSkin()) turn_.out = card->id;
}

void Recorder::onCardFlipped(Card* card) {
    syncDeal();
    // A card flipped outside an open turn still counts as a table event but goes into no turn
    // line.
    if (turn_.open) turn_.flips.push_back(card->id);
}

void Recorder::onCardCaptured(int, Card* card) {
    syncDeal();
    if (turn_.open) turn_.captured.push_back(card->id);
}

void Recorder::onJunkTaken(int, Card* card) {
    syncDeal();
    if (turn_.open) turn_.junk.push_back(card->id);
}

void Recorder::onEvent(int, const std::string& event) {
    syncDeal();
    if (!turn_.open) return;
    if (event == "ppuk") turn_.ppuk = true;
    if (log_) turn_.events.push_back(happeningNameOf(event));
}

void Recorder::onTurnSettled(int player) {
    syncDeal();
    if (!turn_.open) {
        violation("state: a turn settled that never began");
        return;
    }
    // The turn is added before checkTurn, so the check sees a count that includes it.
    ++progress.turns[player == 0 ? 0 : 1];
    checkTurn(*desk, progress, found_);
    report(found_);
    writeTurn();
    turn_.open = false;
}

void Recorder::onRedeal() {
    syncDeal();
    ++summary_.redeals;
    redealPending_ = true;
    redealShuffled_ = false;
    if (log_) {
        redealLine(line_, dealNumber);
        write();
    }
    progress.turns[0] = progress.turns[1] = 0;
    turnNumber = 0;
    turn_.open = false;
}

void Recorder::onDealFinished(int result) {
    syncDeal();
    redealPending_ = redealShuffled_ = false;
    if (dealEnded) {
        violation("deal: deal " + std::to_string(dealNumber) + " ended a second time (result " +
                  std::to_string(result) + ")");
        return;
    }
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
        const int expected = gameCountAtStart < INT_MAX ? gameCountAtStart + 1 : INT_MAX;  // it stops at the top
        if (count != expected)
            found_.push_back("deal count: \"game_count\" went from " + std::to_string(gameCountAtStart) + " to " +
                             std::to_string(count));
    }
    report(found_);

    ++summary_.deals;
    ++summary_.wins[desk->humanWon ? rules::kHuman : rules::kComputer];
    summary_.paid += desk->paidAmount;
    const char* end = result == -1                     ? "points"
                      : (result == 3 || result == -3) ? "four_of_a_month"
                      : thirdPpuk                      ? "third_ppuk"
                                                       : "stop";
    ++summary_.ends[end];
    writeDeal(result);
    dealEnded = true;
}

// --- the log lines --------------------------------------------------------------------------------

void Recorder::write() {
    if (log_) std::fwrite(line_.data(), 1, line_.size(), log_);
}

void Recorder::writeTurn() {
    if (!log_) return;
    turnLine(line_, dealNumber, turnNumber, turn_, state());
    write();
}

void Recorder::writeDeal(int result) {
    if (!log_) return;
    dealLine(line_, dealNumber, result, state());
    write();
    // A log that cannot be written (a full disk) ends the run at the deal its first flush failed in.
    if (std::ferror(log_)) summary_.aborted = true;
}

}  // namespace sim
