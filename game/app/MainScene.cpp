#include "app/MainScene.h"

#include "app/GameApp.h"
#include "table/GameDesk.h"

using namespace engine;

RefPtr<MainScene> MainScene::create() { return makeRef<MainScene>(); }

bool MainScene::init() {
    if (!Scene::init()) return false;
    GameApp* app = GameApp::getInstance();
    auto desk = GameDesk::create(app ? app->randomSource : RandomSource());
    if (!desk) return false;
    gameDesk = desk.get();
    addChild(desk);
    return true;
}
