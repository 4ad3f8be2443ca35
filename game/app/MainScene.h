// The scene that holds the table for the rest of the process's life.
#pragma once

#include "engine/engine.h"

class GameDesk;

class MainScene : public engine::Scene {
public:
    static engine::RefPtr<MainScene> create();
    bool init() override;

    GameDesk* gameDesk = nullptr;
};
