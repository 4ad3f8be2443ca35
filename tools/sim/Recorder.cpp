// Map: deal tracking (shuffles, beginnings, violations) · the observer calls · the log lines.
#include "Recorder.h"

#include <climits>
#include <cstdio>

#include "cards/Card.h"
#include "engine/Settings.h"
#include "players/Player.h"

namespace sim {

namespace {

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

void Recorder::report(std::vector<std::string>& found) {
    for (const std::string& f : found) violation(f);
    found.clear();
}

// --- the observer calls ---------------------------------------------------------------------------

void Recorder::onTurnBegin(int player) {
    syncDeal();
    redealPending_ = redealShuffled_ = false;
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

void Recorder::onCardPlayed(int player, Card* card) {
    syncDeal();
    if (player == 1) ++cardsPlayed;
    // The turn's out card: the first one that is not a bonus card (a bonus card is replaced by a draw
    // and the player plays again; a bomb's other cards follow its first).
    if (turn_.open && turn_.out < 0 && !card->isDoubleSkin() && !card->isTripleSkin()) turn_.out = card->id;
}

void Recorder::onCardFlipped(Card* card) {
    syncDeal();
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
    if (log_) turn_.events.push_back(event);
}

void Recorder::onTurnSettled(int player) {
    syncDeal();
    if (!turn_.open) {
        violation("state: a turn settled that never began");
        return;
    }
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
        line_ = "{\"type\":\"redeal\",\"deal\":";
        appendInt(line_, dealNumber);
        line_ += "}\n";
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
    ++summary_.wins[desk->humanWon ? 1 : 0];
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

void Recorder::writeDeal(int result) {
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

}  // namespace sim
