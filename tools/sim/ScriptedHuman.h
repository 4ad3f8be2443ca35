// The simulator's stand-in for the human player: fixed rules, no chance, no look at hidden cards.
//
// The card it plays (humanOutCard) is the computer's own rule applied to the human's hand: the first
// hand card, in hand order, of a month that lies on the desk; else the triple-skin bonus card; else the
// double-skin bonus card; else the last card of the hand. The rules are those of the desktop's demo
// player (ui/Controls.h), so both play alike.
//
// Its answers (answerQuestion), the same as the computer's where the computer has one:
//   choice of one of two desk cards   the one that came to the desk first (the panel's left card);
//   September animal                  yes, count it as double junk;
//   Go or Stop                        go while the computer has fewer than 5 points and the human has
//                                     called fewer than 3 Go, else stop.
#pragma once

class Card;
class GameDesk;

namespace sim {

// The hand card to play now, or null when the hand is empty.
Card* humanOutCard(GameDesk& desk);

// Answers the question the table is waiting for (GameDesk::pendingQuestion) the way the question's
// panel does: the chosen display card goes to chosenOutTarget / chosenOpenTarget and the table's
// continuation is called, or the Yes/No or Go/Stop handler. Returns false when no question is open.
bool answerQuestion(GameDesk& desk);

}  // namespace sim
