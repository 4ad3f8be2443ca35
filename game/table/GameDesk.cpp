// The table's life: creation, destruction and the timed call-back helper every group of operations
// uses. The random source starts as the system's generator; create takes the application's source
// instead when one is handed over (tests and the simulator pass a seeded one).
#include "table/GameDesk.h"

#include "cards/Card.h"
#include "panels/GoStopPanel.h"
#include "panels/HelpPanel.h"
#include "panels/ScorePanel.h"
#include "panels/SelOnePanel.h"
#include "panels/ShowCardPanel.h"
#include "panels/UsePiPanel.h"
#include "players/Player.h"
#include "widgets/Number.h"
#include "widgets/SoundButton.h"

using namespace engine;

RefPtr<GameDesk> GameDesk::create(RandomSource source) {
    RefPtr<GameDesk> desk(new GameDesk());  // as makeRef, with the source in place before init
    if (source) desk->random = std::move(source);
    if (!desk->init()) return {};
    return desk;
}

GameDesk::GameDesk() : random(systemRandom()) {}

// The lists release the cards, the players and the dummy cards; the layers (with the panels, signs
// and number displays) go with the node's children.
GameDesk::~GameDesk() = default;

void GameDesk::after(float delay, std::function<void()> fn) {
    runAction(Sequence::create(DelayTime::create(delay), CallFunc::create(std::move(fn))));
}
