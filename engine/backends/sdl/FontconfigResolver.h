// The desktop's font look-up: fontconfig finds the system's fonts by name, language and character.
#pragma once

#include <memory>

#include "engine/FontSystem.h"

namespace engine::sdl {

// A resolver backed by fontconfig; null (with one line on stderr) when fontconfig cannot start.
std::unique_ptr<FontResolver> makeFontconfigResolver();

// Hands the font system a fontconfig resolver, once per process (later calls wait for the first and
// return). Safe to call from another thread while nothing lays out text.
void useFontconfig();

}  // namespace engine::sdl
