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
    // Read when the strong computer is first made (a test or tool may set it after launch).
    desk->thinkingSeedOf = [] {
        GameApp* running = GameApp::getInstance();
        return running ? running->thinkingSeed : std::optional<uint64_t>();
    };
    gameDesk = desk.get();
    addChild(desk);
    return true;
}
