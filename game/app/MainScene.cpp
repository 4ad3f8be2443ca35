/*
 * Builds the table as the scene's child; gameDesk is a plain pointer, valid while that child
 * stays.
 */
#include "app/MainScene.h"

#include "table/GameDesk.h"

using namespace engine;

RefPtr<MainScene> MainScene::create() { return makeRef<MainScene>(); }

bool MainScene::init() {
    if (!Scene::init()) return false;
    auto desk = GameDesk::create();
    if (!desk) return false;
    gameDesk = desk.get();
    addChild(desk);
    return true;
}
