// Helpers for table tests that set a state up directly (cards into piles, off the desk, hands emptied)
// and a recording observer. Every move keeps the desk bookkeeping right, so the table plays on.
#pragma once

#include <climits>
#include <string>
#include <vector>

#include "game/TableFixture.h"

namespace table_state {

// Takes the card with this code from wherever it lies (stock, desk, a hand, a pile) and returns it;
// a desk card leaves its stack with the desk counts updated. Null when no deck card has the code.
inline Card* takeCard(GameDesk* d, int code) {
    for (std::size_t i = 0; i < d->stock.size(); ++i) {
        Card* c = d->stock[i];
        if (c->id != code) continue;
        engine::RefPtr<Card> keep(c);
        d->stock.erase(i);
        return c;
    }
    for (std::size_t i = 0; i < d->deskCards.size(); ++i) {
        Card* c = d->deskCards[i];
        if (c->id != code) continue;
        engine::RefPtr<Card> keep(c);
        d->deskCards.erase(i);
        int m = c->getMonth();
        if (c->isDoubleSkin() && d->doubleBonusOnDesk) m = d->doubleBonusMonth, d->doubleBonusOnDesk = false;
        if (c->isTripleSkin() && d->tripleBonusOnDesk) m = d->tripleBonusMonth, d->tripleBonusOnDesk = false;
        if (--d->monthDeskCount[std::size_t(m)] == 0)
            for (int& s : d->slotMonth)
                if (s == m) s = 0;
        return c;
    }
    for (Player* p : d->players)
        for (engine::RefList<Card>* list : {&p->hand, &p->lightPile, &p->pointPile, &p->stripPile, &p->skinPile})
            for (Card* c : *list)
                if (c->id == code) {
                    engine::RefPtr<Card> keep(c);
                    list->eraseObject(c);
                    return c;
                }
    return nullptr;
}

// Puts the cards into a pile (by their kind's pile when `pile` is null).
inline void give(GameDesk* d, Player* p, const std::vector<int>& codes, engine::RefList<Card>* pile = nullptr) {
    for (int code : codes) {
        Card* c = takeCard(d, code);
        if (!c) continue;
        engine::RefList<Card>* to = pile;
        if (!to) {
            switch (c->getType()) {
            case 1: to = &p->lightPile; break;
            case 2: to = &p->stripPile; break;
            case 4: to = &p->pointPile; break;
            default: to = &p->skinPile; break;
            }
        }
        to->pushBack(c);
    }
}

// Moves the card to the bottom of the stock (drawn last).
inline void toStockBottom(GameDesk* d, int code) {
    if (Card* c = takeCard(d, code)) d->stock.insert(0, c);
}

inline std::vector<int> codes(const engine::RefList<Card>& list) {
    std::vector<int> out;
    for (Card* c : list) out.push_back(c->id);
    return out;
}

inline Card* find(const engine::RefList<Card>& list, int code) { return findCard(list, code); }

// Records what the table reports.
struct Recorder : GameObserver {
    GameDesk* desk = nullptr;
    std::vector<int> captured[2];
    std::vector<int> junk[2];
    std::vector<std::string> events;
    int settled = 0;
    int owedAtSettle = -1;
    int finished = INT_MIN;

    void onCardCaptured(int player, Card* card) override {
        captured[player].push_back(card->id);
    }
    void onJunkTaken(int player, Card* card) override { junk[player].push_back(card->id); }
    void onEvent(int, const std::string& event) override { events.push_back(event); }
    void onTurnSettled(int) override {
        ++settled;
        owedAtSettle = desk ? desk->skinToTake : -1;
    }
    void onDealFinished(int result) override { finished = result; }
    void clear() {
        for (int i = 0; i < 2; ++i) {
            captured[i].clear();
            junk[i].clear();
        }
        events.clear();
        settled = 0;
        owedAtSettle = -1;
        finished = INT_MIN;
    }
};

// A table with a recorder attached; detaches it before the table goes.
struct RecordedTable {
    TableFixture t;
    Recorder log;
    RecordedTable() {
        log.desk = t.desk;
        t.desk->setObserver(&log);
    }
    ~RecordedTable() { t.desk->setObserver(nullptr); }
    GameDesk* d() const { return t.desk; }
    // Deals the stacked deck and waits for the human's first turn.
    bool dealToHuman(std::vector<int> deck) {
        t.deal(std::move(deck));
        return t.waitForHumanTurn();
    }
    // Taps the hand card and runs until the turn is settled or the deal is over.
    bool play(int code, double seconds = 10) {
        Card* c = find(t.human()->hand, code);
        if (!c) return false;
        t.tapCard(c);
        return t.h.advanceUntil([&] { return log.settled > 0 || log.finished != INT_MIN; }, seconds);
    }
};

}  // namespace table_state
