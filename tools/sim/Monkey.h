// The monkey run of gostop-sim (--monkey N): the real game on the headless backend is sent N random
// events, drawn from a generator seeded with --seed (the same seed sends the same events), and the
// table is checked after every one of them.
//
// The events, in the foreground:
//   time        the virtual clock moves on by a random step (a sliver of a frame to a few seconds; as
//               one step or frame by frame), or until the table is idle;
//   tap         at a random place on the screen (a little beyond its edges too);
//   control     a tap at, or near, one of the game's controls, whether it answers now or not: hand
//               cards of both players, desk and stock cards, the panels' buttons and cards, the result
//               panel's buttons (also once dismissed), the table's again button, the start and help
//               buttons, the help's close buttons, the sound switch;
//   touch       a finger goes down (now and then a second one), and later events move it, lift it or
//               cancel it;
//   help        a tap on a help button of the face that shows;
//   scripted    the scripted human's tap (ScriptedHuman.h) when the table is idle, so deals go on;
//   background  the application goes to the background (fingers down are cancelled first); there only
//               time passes until it comes back to the foreground;
//   relaunch    now and then the game is quit, at any moment of a deal, and launched again on the same
//               settings folder with a shuffle seed of its own.
//
// The checks after every event: every card in exactly one place, the piles, the desk bookkeeping and
// the money ("cards", "piles", "desk", "money"); the recorder's checks after every turn and deal and
// its deal tracking (no deal ends twice, no deal dealt over another); "touch": a card left the human's
// hand only at the end of a touch made while the human could play; "background": nothing happened on
// the table while in the background; "stall": in the foreground the table is always running timed
// steps or waiting on something the player can use (a hand card in the human's turn, the Go/Stop, the
// September or a card choice panel, the result panel or the table's again button, the help, the title
// face), an open question has its panel up and an idle panel's buttons have a question to answer, and
// the control the scripted human picks answers its tap; "relaunch": a new launch reads back the totals
// and the deal count the last one stored; "time": every deal ends, and the next begins, within a bound
// of events and of foreground virtual time. A stall or a broken bound ends the run.
#pragma once

#include <cstdio>
#include <iosfwd>

#include "Simulator.h"

namespace sim {

void runMonkey(const Options& options, Summary& summary, std::FILE* log, std::ostream* progress);

}  // namespace sim
