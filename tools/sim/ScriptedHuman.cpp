#include "ScriptedHuman.h"

#include "players/Player.h"
#include "table/GameDesk.h"

namespace sim {

Card* humanOutCard(GameDesk& desk) { return ui::scriptedHumanCard(&desk); }

std::optional<ui::Tap> scriptedTap(GameDesk& desk) { return ui::scriptedControl(&desk); }

std::optional<ui::Tap> seatTap(GameDesk& desk, HumanSeat seat) {
    if (seat == HumanSeat::Classic && ui::helpShown(&desk) == false) {
        auto go = ui::goButton(&desk);
        auto stop = ui::stopButton(&desk);
        if (go && stop) {
            bool stopNow = desk.players.at(0)->getCardPoints() > 4;
            return ui::Tap{stopNow ? *stop : *go, stopNow ? "stop" : "go"};
        }
    }
    return scriptedTap(desk);
}

}  // namespace sim
