// The splash: "flash_bk.png" covering the screen for one second, then the main scene.
#pragma once

#include "engine/engine.h"

class FlashScene : public engine::Scene {
public:
    static engine::RefPtr<FlashScene> create();
    bool init() override;
    void updateScene(float elapsed);
    // The splash picture's scale for a frame: covers the screen, the overflow cut off.
    static float coverScale(engine::Size frame);

    engine::Sprite* splash = nullptr;
};
