// Set-up shared by the tests that run the real game through the SDL backend offscreen.
#pragma once

#include <cstdint>
#include <string>

#include "app/GameApp.h"
#include "sdl/SdlPlatform.h"

// An English game dealing from a seeded source, its totals kept in `data`.
inline void prepareGame(GameApp& app, const std::string& data, uint64_t seed) {
    app.setCurrentLanguage(engine::LanguageType::ENGLISH);
    app.randomSource = seededRandom(seed);
    app.setSettingsFolder(data);
}

// A frame of this size drawn offscreen from the repository's pictures.
inline engine::sdl::Options offscreenOptions(engine::Size size) {
    engine::sdl::Options o;
    o.windowSize = size;
    o.offscreen = true;
    o.resourcesDir = GOSTOP_RESOURCES_DIR;
    return o;
}
