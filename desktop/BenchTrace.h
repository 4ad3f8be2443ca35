// GOSTOP_BENCH_TRACE=FILE: for ./bench.sh, the window writes the wall-clock moments (CLOCK_REALTIME,
// nanoseconds) of a few milestones to FILE, one line each, the first time each is reached:
//   first-frame NS            the first frame has been handed to the screen
//   title-ready NS X Y        the title face answers taps: its start button works (X Y: window pixels)
//   human-turn NS X Y         the human may play a card (X Y: the first hand card, window pixels)
//   deal-finished NS          the result of the first deal is shown and its play-again button works
// Nothing is written when the variable is not set.
#pragma once

#include <memory>

namespace engine::sdl {
class Platform;
}

namespace desktop {

// Installs the trace on the platform's end-of-frame hook when GOSTOP_BENCH_TRACE is set.
void installBenchTrace(engine::sdl::Platform& platform, int windowHeight);

}  // namespace desktop
