// Building a deal's state by hand for the rules tests: cards into hands, onto the desk (stacked by
// month as the deal stacks them), on top of the stock; and running the steps until a decision is due.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "rules/Deciders.h"

namespace rules_test {

using namespace rules;

// A deal in progress with empty hands, desk and stock, `player` to move.
inline State emptyDeal(int player = 1) {
    State s;
    s.gameState = 1;
    s.turnPlayer = player;
    return s;
}

// Lays the cards on the desk in this order, each on its month's stack (a new month takes the lowest
// free slot).
inline void layOnDesk(State& s, std::initializer_list<int> codes) {
    for (int c : codes) {
        int m = cardMonth(c);
        int slot = -1;
        for (int i = 0; i < 15; ++i)
            if (s.slotMonth[std::size_t(i)] == m && s.monthDeskCount[std::size_t(m)] > 0) slot = i;
        if (slot < 0)
            for (int i = 0; i < 15 && slot < 0; ++i)
                if (s.slotMonth[std::size_t(i)] == 0) slot = i;
        s.slotMonth[std::size_t(slot)] = int8_t(m);
        s.monthDeskCount[std::size_t(m)] += 1;
        s.desk.push(Code(c));
    }
    s.recountDesk();
}

template <int N>
void fill(CardList<N>& list, std::initializer_list<int> codes) {
    list.clear();
    for (int c : codes) list.push(Code(c));
}

// The stock from its top: the first code is flipped first.
inline void stockFromTop(State& s, std::initializer_list<int> codes) {
    std::vector<int> v(codes);
    s.stock.clear();
    for (auto it = v.rbegin(); it != v.rend(); ++it) s.stock.push(Code(*it));
}

// What the steps reported, gathered over several steps.
struct Seen {
    std::vector<int> captured, junk, flips;
    std::vector<std::string> happenings;
    std::vector<int> sounds;
    void take(const Events& ev) {
        for (const Event& e : ev) {
            if (e.kind == EventKind::Move && e.move() == Move::Capture) captured.push_back(e.code);
            if (e.kind == EventKind::Move && e.move() == Move::Junk) junk.push_back(e.code);
            if (e.kind == EventKind::Move && (e.move() == Move::Flip || e.move() == Move::Draw)) flips.push_back(e.code);
            if (e.kind == EventKind::Happening) happenings.push_back(happeningName(Happening(e.what)));
            if (e.kind == EventKind::Sound) sounds.push_back(e.what);
        }
    }
};

inline uint32_t noDraw(void*) { return 0; }

// Runs automatic steps until a question is open, the deal is over, or `until` is the next step.
inline void runUntil(State& s, Seen& seen, Step until = Step::None) {
    Events ev;
    for (int i = 0; i < 1000 && s.question == Question::None && s.next != Step::None && s.next != until; ++i) {
        ev.clear();
        advance(s, RandomDraw{noDraw, nullptr}, &ev);
        seen.take(ev);
    }
}

// The turn player plays hand card `index`; the steps run until the next decision or the September
// check's end (the Go/Stop test due).
inline void playTurn(State& s, int index, Seen& seen) {
    s.recount();  // the piles may have been filled by hand
    Events ev;
    beginTurn(s, s.turnPlayer, &ev);
    seen.take(ev);
    ev.clear();
    playCard(s, index, &ev);
    seen.take(ev);
    runUntil(s, seen, Step::GoStopTest);
}

}  // namespace rules_test
