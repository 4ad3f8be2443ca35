/*
 * Puts up the splash picture in init and arms a one-shot timer, whose callback updateScene builds
 * the main scene and swaps it in.
 */
#include "app/FlashScene.h"

#include "app/GameApp.h"
#include "app/MainScene.h"

using namespace engine;

RefPtr<FlashScene> FlashScene::create() { return makeRef<FlashScene>(); }

float FlashScene::coverScale(Size frame) {
    // Wider than 9:16: fit the width (top and bottom cut off); otherwise fit the height.
    if (frame.width / frame.height > 0.5625f) return frame.width / 1152.0f;
    // 1080 x 1920 is exactly 0.5625 and lands here: 1920 / 2048 = 0.9375, and 1152 * 0.9375 = 1080
    // fills the width too.
    return frame.height / 2048.0f;
}

bool FlashScene::init() {
    if (!Scene::init()) return false;
    Size frame = Director::getInstance()->getOpenGLView()->getFrameSize();
    auto sprite = Sprite::create("flash_bk.png");
    sprite->setPosition(frame.width / 2, frame.height / 2);
    sprite->setScale(coverScale(frame));
    addChild(sprite, 0);
    splash = sprite.get();
    scheduleOnce([this](float dt) { updateScene(dt); }, 1.0f, "updateScene");
    return true;
}

void FlashScene::updateScene(float) {
    GameApp* app = GameApp::getInstance();
    auto scene = MainScene::create();
    // The timer fires once, so a failed create leaves the splash up.
    if (!scene) return;
    if (app) app->mainScene = scene.get();
    Director::getInstance()->replaceScene(scene);
}
