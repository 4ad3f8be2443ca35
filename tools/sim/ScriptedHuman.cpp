/*
 * Forwards both choices to the shared ui helpers; no rule lives here.
 */
#include "ScriptedHuman.h"

#include "table/GameDesk.h"

namespace sim {

Card* humanOutCard(GameDesk& desk) { return ui::scriptedHumanCard(&desk); }

std::optional<ui::Tap> scriptedTap(GameDesk& desk) { return ui::scriptedControl(&desk); }

}  // namespace sim
