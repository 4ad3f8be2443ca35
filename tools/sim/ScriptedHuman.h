// The simulator's stand-in for the human player: fixed rules, no chance, no look at hidden cards, and
// only the touches a person could make. It acts only when the table is idle (no finite action
// pending: no flight, delay or panel slide), and always by one tap at the screen position of a control
// (controls/Controls.h), so every simulated deal goes through the real touch paths: the card widget's touch
// handler, the panels' menus and card widgets, the result panel's buttons.
//
// Its rule, first that applies:
//   the help is up                     its close button;
//   the title face                     the start button;
//   a choice of two desk cards         the panel's left card (the candidate that came to the desk first);
//   the September animal               yes, count it as double junk;
//   Go or Stop                         Go while the computer has fewer than 5 points and the human has
//                                      called fewer than 3 Go, else Stop;
//   the human's turn                   the hand card of humanOutCard;
//   the deal is over                   the result panel's play-again button, else the table's again button.
// The card rule (humanOutCard) is the computer's own rule applied to the human's hand: the first hand
// card, in hand order, of a month that lies on the desk; else the triple-skin bonus card; else the
// double-skin bonus card; else the last card of the hand. The desktop's demo player taps by the same
// rules (ui::scriptedTap), so both play alike.
#pragma once

#include <memory>
#include <optional>

#include "Simulator.h"
#include "controls/Controls.h"

class Card;
class GameDesk;
namespace strong {
class StrongSeat;
}

namespace sim {

// The hand card to play now, or null when the hand is empty.
Card* humanOutCard(GameDesk& desk);

// The tap the scripted human makes now, with the name of the control, or nothing when no control of
// the rule can be used (the table is busy, or it waits for nothing the player can do).
std::optional<ui::Tap> scriptedTap(GameDesk& desk);
// The player on the human's seat: the scripted player, or a level of the computer deciding for the
// human's seat through the same taps. The classic level answers Go/Stop by its own rule (Stop when
// the computer has more than 4 points, else Go); its other rules are the scripted player's. The strong
// level looks ahead from the human's side (strong/StrongSeat.h), seeded from the run's seed.
class SeatPlayer {
public:
    SeatPlayer(HumanSeat seat, uint64_t seed);
    ~SeatPlayer();
    // The tap to make now, as scriptedTap; each question of the strong level is decided once, here.
    std::optional<ui::Tap> tap(GameDesk& desk);
    // The strong level's questions answered by the classic rule because it lost the table's step.
    uint64_t fallbacks() const;

private:
    HumanSeat seat_;
    std::unique_ptr<strong::StrongSeat> strong_;
};

}  // namespace sim
