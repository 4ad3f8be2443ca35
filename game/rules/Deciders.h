// Who decides at the questions of a deal, and a whole deal played on the plain state.
//
// A Decider answers for one seat: which hand card to play, which of two desk cards to take, whether
// the September animal counts as double junk, Go or Stop. The classic computer and the simulator's
// scripted human are the two rules of the game as it ships; a stronger computer plugs its own decider
// into the same interface.
#pragma once

#include "rules/GameState.h"

namespace rules {

class Decider {
public:
    virtual ~Decider() = default;
    // The index of the hand card `player` plays (question Card); the hand is not empty.
    virtual int chooseCard(const State& s, int player) = 0;
    // 0 for s.choiceA (the earlier desk card), 1 for s.choiceB (questions OutChoice, OpenChoice).
    virtual int chooseDeskCard(const State& s, int player) = 0;
    // True: the September animal counts as double junk.
    virtual bool septemberAsSkin(const State& s, int player) = 0;
    // True: Go; false: Stop.
    virtual bool callGo(const State& s, int player) = 0;
};

// The computer of the classic game: the first hand card that matches the desk (then the triple-skin,
// the double-skin bonus card, the last card); the earlier desk card; always double junk; Stop when the
// human has more than 4 points, else Go.
class ClassicComputer final : public Decider {
public:
    int chooseCard(const State& s, int player) override { return classicCardIndex(s, player); }
    int chooseDeskCard(const State&, int) override { return 0; }
    bool septemberAsSkin(const State&, int) override { return true; }
    bool callGo(const State& s, int) override { return classicGo(s); }
};

// The simulator's scripted human: the computer's card rule on its own hand; the panel's left card
// (the earlier desk card); double junk; Go while the computer has fewer than 5 points and it has called
// fewer than 3 Go, else Stop.
class ScriptedHuman final : public Decider {
public:
    int chooseCard(const State& s, int player) override { return classicCardIndex(s, player); }
    int chooseDeskCard(const State&, int) override { return 0; }
    bool septemberAsSkin(const State&, int) override { return true; }
    bool callGo(const State& s, int player) override {
        return cardPoints(s, 1 - player) < 5 && s.player(player).goCount < 3;
    }
};

// Hears every step of playDeal: the state after the step and the events it made.
class StepListener {
public:
    virtual ~StepListener() = default;
    virtual void afterStep(const State& s, const Events& ev) = 0;
};

// Plays on from `s` to the end of the deal: a new deal first when none is in progress (gameState ≠
// 1), then step after step, asking seat 0's and seat 1's deciders at every question of their turn,
// redeals included. `ev` (optional) receives each step's events, cleared before every step, and
// `listener` (optional) hears every step. Returns the result code of finishDeal, or kStalled when the
// deal could not go on (a flip from an empty stock; more steps than any deal takes).
inline constexpr int kStalled = 100;
int playDeal(State& s, RandomDraw draw, Decider& computer, Decider& human, Events* ev = nullptr,
             StepListener* listener = nullptr);

// The answer of `d` to the open question of state `s`, applied (one decision).
bool decide(State& s, Decider& d, Events* ev);

}  // namespace rules
