// GOSTOP_BENCH_TRACE=FILE: for ./bench.sh, the window writes the wall-clock moments (CLOCK_REALTIME,
// nanoseconds) of a few milestones to FILE, one line each, the first time each is reached:
//   launched NS               the game has been launched: the splash is made, the game's clock runs
//   window-open NS            the window is open
//   first-frame NS            the first frame has been handed to the screen
//   table-built NS            the splash has given way to the table (the frame's update is done)
//   title-ready NS X Y        the title face answers taps: its start button works (X Y: window pixels)
//   title-left NS             the first frame after a tap on the start button has been handed to the screen
//   human-turn NS X Y         the human may play a card (X Y: the first hand card, window pixels)
//   deal-finished NS          the result of the first deal is shown and its play-again button works
// Nothing is written when the variable is not set.
#pragma once

#include <functional>

namespace engine::sdl {
class Platform;
}

namespace desktop {

// Installs the trace on the platform's frame hooks when GOSTOP_BENCH_TRACE is set, keeping the hooks
// already set; returns what writes the milestones the caller sees ("launched", "window-open"), which
// does nothing without the variable.
std::function<void(const char* milestone)> installBenchTrace(engine::sdl::Platform& platform);

}  // namespace desktop
