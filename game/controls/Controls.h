// Where a person would tap, on the screen, to work each control of the game at this moment — for the
// desktop's keyboard, its demo player and the simulator's scripted player, which all act through real
// touches at these points. Each function returns nothing when that control cannot be used now.
#pragma once

#include <optional>
#include <string>

#include "engine/engine.h"

class GameDesk;
class Card;

namespace ui {

// The centre of a node on the screen.
engine::Vec2 screenPoint(const engine::Node* node);

// True while the table is still working (card flights, delays, panels sliding): finite actions pending.
bool busy(engine::Director* director);

std::optional<engine::Vec2> startButton(GameDesk* desk);
// The title face's level button, while it answers (the title face up, start not pressed, no help up).
std::optional<engine::Vec2> levelButton(GameDesk* desk);
// Hand place 0..9 of the human, while the human may play.
std::optional<engine::Vec2> handCard(GameDesk* desk, int place);
std::optional<engine::Vec2> goButton(GameDesk* desk);
std::optional<engine::Vec2> stopButton(GameDesk* desk);
std::optional<engine::Vec2> yesButton(GameDesk* desk);
std::optional<engine::Vec2> noButton(GameDesk* desk);
// One of the two cards of the open choice panel (0 left, 1 right).
std::optional<engine::Vec2> choiceCard(GameDesk* desk, int which);
std::optional<engine::Vec2> resultPlayAgain(GameDesk* desk);
std::optional<engine::Vec2> resultClose(GameDesk* desk);
std::optional<engine::Vec2> tableAgain(GameDesk* desk);
std::optional<engine::Vec2> helpClose(GameDesk* desk);

// The card the scripted human plays: the computer's own rule applied to the human's hand (the first card
// that matches a desk card by month, else the triple-skin bonus card, else the double-skin one, else the
// last card).
Card* scriptedHumanCard(GameDesk* desk);

// The tap a desktop key stands for now: "1".."9", "0" hand places 1..10 (or, while a card choice is open,
// "1"/"Left" the left card and "2"/"Right" the right one), "G"/"S" Go and Stop, "Y"/"N" the September
// question, "L" the title face's level button, "Return" the result panel's play-again (or the table's again button), "Escape" closes the
// help or the result panel.
std::optional<engine::Vec2> pointForKey(GameDesk* desk, const std::string& key);

// Scrolls the rules page that is up (the title face's or the table's) for a desktop key, as a drag could:
// "Up" / "Down" a line (60 design pixels, as a notch of the wheel), "PageUp" / "PageDown" and "Space" /
// Shift+"Space" a page (the visible height less one line), "Home" / "End" to the top / the bottom.
// True when the key scrolled a page (or met its end); false when no help is up or the key is another one.
bool scrollHelpForKey(GameDesk* desk, const std::string& key, bool shift);

// The scripted player's next tap, when there is one to make now (the table idle and waiting for the
// human): close the help, start, a choice (the left card), the September animal as double junk, Go while
// the computer has fewer than 5 points and the human has called fewer than 3 Go, else Stop; a hand card
// (scriptedHumanCard); the result panel's play-again, else the table's again button.
std::optional<engine::Vec2> scriptedTap(GameDesk* desk);

// The same tap with the name of the control it works ("help close", "start", "choice card", "yes",
// "go", "stop", "hand card", "play again", "table again"), for messages about a tap that did nothing.
struct Tap {
    engine::Vec2 point;
    const char* control;
};
std::optional<Tap> scriptedControl(GameDesk* desk);

// Where the help buttons and the sound switch lie, whether or not they would answer now (the title
// face's help button while the title face shows, the in-game one and the switch on the playing face).
std::optional<engine::Vec2> titleHelpButton(GameDesk* desk);
std::optional<engine::Vec2> gameHelpButton(GameDesk* desk);
std::optional<engine::Vec2> soundSwitch(GameDesk* desk);
// True while one of the two helps is up or on its way (visible, sliding in or away).
bool helpShown(GameDesk* desk);

}  // namespace ui
