// CPU time per rendered frame over a whole autoplayed deal: the SDL backend offscreen (its software
// renderer drawing into a picture in memory), the desktop's demo player on the human side, the clock
// virtual (whole frames of the animation interval). Each frame is timed from the start of its update
// (the frame loop, the demo player's tap) to the end of its drawing, on the process's CPU clock.
// The frames counted are those from the tap on the start button to the tap on "play again" after
// the result, so the deal's every frame, the dealing, flights, panels and result are in.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "Desktop.h"
#include "app/GameApp.h"
#include "engine/engine.h"
#include "headless/Harness.h"
#include "sdl/SdlPlatform.h"
#include "table/GameDesk.h"
#include "util/Random.h"

#ifndef GOSTOP_RESOURCES_DIR
#define GOSTOP_RESOURCES_DIR "resources"
#endif

namespace {

struct DealFrames {
    std::vector<double> update, draw, total;
    std::vector<std::size_t> commands;
};

bool playOneDeal(int width, int height, DealFrames& out, std::string& error) {
    engine::setLogEnabled(false);
    char tmpl[] = "/tmp/gostop-bench-frames-XXXXXX";
    const char* dataDir = mkdtemp(tmpl);
    if (!dataDir) {
        error = "cannot make a temporary folder";
        return false;
    }
    bool ok = false;
    {
        GameApp app;
        app.randomSource = seededRandom(7);
        app.setSettingsFolder(dataDir);
        engine::sdl::Options o;
        o.windowSize = engine::Size(float(width), float(height));
        o.offscreen = true;
        o.softwareRenderer = true;
        o.resourcesDir = GOSTOP_RESOURCES_DIR;
        engine::sdl::Platform platform(o);
        if (!platform.open() || !platform.launch(app)) {
            error = "the SDL backend could not start offscreen";
        } else {
            desktop::Autoplayer player;
            bench::DealCounter counter;
            bool tapped = false;
            platform.onFrame = [&](double now) { tapped = player.tick(now); };
            double step = app.getDirector()->getAnimationInterval();
            bool recording = false, observed = false;
            // The splash, the title face and a whole deal take well under ten virtual minutes.
            const long frameLimit = long(600 / step);
            for (long frame = 0; frame < frameLimit; ++frame) {
                double c0 = bench::processCpuSeconds();
                platform.advanceTo(platform.now() + step);
                double c1 = bench::processCpuSeconds();
                platform.renderFrame();
                double c2 = bench::processCpuSeconds();
                GameDesk* desk = GameApp::desk();
                if (desk && !observed) {
                    desk->setObserver(&counter);
                    observed = true;
                }
                if (recording) {
                    out.update.push_back(c1 - c0);
                    out.draw.push_back(c2 - c1);
                    out.total.push_back(c2 - c0);
                    out.commands.push_back(app.getDirector()->drawScene().size());
                    if (counter.finished > 0 && tapped) {  // "play again": the deal is over
                        ok = true;
                        break;
                    }
                } else if (desk && desk->startPressed) {
                    recording = true;  // this frame's update tapped the start button
                }
            }
            if (GameDesk* desk = GameApp::desk()) desk->setObserver(nullptr);
            if (!ok) error = "the deal did not end within ten virtual minutes";
        }
    }
    engine::headless::Harness::removeFolder(dataDir);
    return ok;
}

void BM_FrameCpu(benchmark::State& state) {
    int width = int(state.range(0)), height = int(state.range(1));
    DealFrames frames;
    for (auto _ : state) {
        std::string error;
        if (!playOneDeal(width, height, frames, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
    }
    std::size_t busiest = 0;
    for (std::size_t i = 0; i < frames.commands.size(); ++i)
        if (frames.commands[i] > frames.commands[busiest]) busiest = i;
    state.counters["frames"] = double(frames.total.size());
    state.counters["median_ms"] = 1e3 * bench::quantile(frames.total, 0.5);
    state.counters["p99_ms"] = 1e3 * bench::quantile(frames.total, 0.99);
    state.counters["max_ms"] = 1e3 * bench::quantile(frames.total, 1.0);
    state.counters["update_median_ms"] = 1e3 * bench::quantile(frames.update, 0.5);
    state.counters["draw_median_ms"] = 1e3 * bench::quantile(frames.draw, 0.5);
    state.counters["busiest_cmds"] = frames.commands.empty() ? 0 : double(frames.commands[busiest]);
    state.counters["busiest_ms"] = frames.total.empty() ? 0 : 1e3 * frames.total[busiest];
}

}  // namespace

BENCHMARK(BM_FrameCpu)->Args({621, 1104})->Args({1242, 2208})->Iterations(1)->Unit(benchmark::kMillisecond);
