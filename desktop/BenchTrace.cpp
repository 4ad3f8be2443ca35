#include "BenchTrace.h"

#include <time.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "app/GameApp.h"
#include "controls/Controls.h"
#include "sdl/SdlPlatform.h"

namespace desktop {

std::function<void(const char*)> installBenchTrace(engine::sdl::Platform& platform) {
    const char* path = std::getenv("GOSTOP_BENCH_TRACE");
    if (!path || !*path) return [](const char*) {};
    std::FILE* file = std::fopen(path, "w");
    if (!file) {
        std::fprintf(stderr, "gostop: cannot write the bench trace %s\n", path);
        return [](const char*) {};
    }
    struct State {
        std::FILE* file = nullptr;
        engine::sdl::Platform* platform = nullptr;
        bool firstFrame = false, tableBuilt = false, titleReady = false, titleLeft = false, humanTurn = false,
             dealFinished = false;
        ~State() {
            if (file) std::fclose(file);
        }
        void mark(const char* what, std::optional<engine::Vec2> at = std::nullopt) {
            timespec ts;
            clock_gettime(CLOCK_REALTIME, &ts);
            long long ns = (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
            if (at) {
                // The table's y runs upward and window pixels run downward, so y is flipped: at
                // height 1104, a y of 200 is written as 904.
                long height = std::lround(platform->frameSize().height);
                std::fprintf(file, "%s %lld %ld %ld\n", what, ns, std::lround(at->x), height - std::lround(at->y));
            } else {
                std::fprintf(file, "%s %lld\n", what, ns);
            }
            std::fflush(file);
        }
    };
    // The hooks and the returned function each hold a share, so the file closes when the last of
    // them is destroyed.
    auto state = std::make_shared<State>();
    state->file = file;
    state->platform = &platform;
    // The capture copies the earlier hook before the assignment replaces it. A plain assignment to
    // onFrame after this call would drop the trace.
    platform.onFrame = [state, before = platform.onFrame](double now) {
        if (before) before(now);
        if (!state->tableBuilt && GameApp::desk()) state->tableBuilt = true, state->mark("table-built");
    };
    platform.onFrameDone = [state, before = platform.onFrameDone](bool presented) {
        if (before) before(presented);
        State& s = *state;
        // Frames that were not presented are ignored only until the first presented one.
        if (!presented && !s.firstFrame) return;
        if (!s.firstFrame) s.firstFrame = true, s.mark("first-frame");
        GameDesk* desk = GameApp::desk();
        if (!desk) return;
        if (!s.titleReady)
            if (auto p = ui::startButton(desk)) s.titleReady = true, s.mark("title-ready", p);
        if (s.titleReady && !s.titleLeft && presented && !ui::startButton(desk)) s.titleLeft = true, s.mark("title-left");
        if (!s.humanTurn && !ui::busy(engine::Director::getInstance()))
            if (auto p = ui::handCard(desk, 0)) s.humanTurn = true, s.mark("human-turn", p);
        if (!s.dealFinished)
            if (ui::resultPlayAgain(desk)) s.dealFinished = true, s.mark("deal-finished");
    };
    return [state](const char* what) { state->mark(what); };
}

}  // namespace desktop
