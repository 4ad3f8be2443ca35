// Full-table deals on the headless backend: the real table, the computer against the scripted human
// (ui::scriptedTap, the same player as the desktop's demo and the simulator), played by taps at screen
// positions, with the virtual clock jumping from one pending event to the next (fast mode), one core.
// One iteration is one whole deal, from the tap that starts it to the payment; deals/s is the figure.
//
// Two variants differ only in where the settings file (the saved totals, written at every deal's end,
// atomically and synced) lives: a fresh folder under /tmp (a real disk here) or under /dev/shm (memory).
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdio>
#include <string>

#include "BenchSupport.h"
#include "app/GameApp.h"
#include "controls/Controls.h"
#include "headless/Harness.h"
#include "util/Random.h"

namespace {

std::string makeFolderIn(const std::string& parent) {
    std::string pattern = parent + "/gostop-bench-XXXXXX";
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    return mkdtemp(buf.data()) ? std::string(buf.data()) : std::string();
}

void playDeals(benchmark::State& state, const std::string& settingsParent) {
    engine::setLogEnabled(false);
    std::string folder = makeFolderIn(settingsParent);
    if (folder.empty()) {
        state.SkipWithError(("cannot make a folder in " + settingsParent).c_str());
        return;
    }
    {
        GameApp app;
        app.randomSource = seededRandom(1);
        engine::headless::Harness h(app, engine::Size(1242, 2208), {}, folder);
        h.launch();
        h.runUntilIdle(10);
        GameDesk* desk = GameApp::desk();
        if (!desk) {
            state.SkipWithError("the table was not built after the splash");
            return;
        }
        bench::DealCounter counter;
        desk->setObserver(&counter);
        long taps = 0;
        double virtualSeconds = 0;
        unsigned long framesBefore = h.director()->getFrameCount();
        for (auto _ : state) {
            int target = counter.finished + 1;
            while (counter.finished < target) {
                virtualSeconds += h.runUntilIdle(600);
                auto p = ui::scriptedTap(desk);
                if (!p) {
                    state.SkipWithError("the table waits for nothing the scripted player can do");
                    break;
                }
                h.tap(*p);
                ++taps;
                // The sound log would grow without end over a long run.
                if (h.sounds().entries().size() > 4096) h.sounds().clear();
            }
        }
        desk->setObserver(nullptr);
        state.counters["deals/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
        state.counters["taps/deal"] = double(taps) / double(std::max<int64_t>(1, state.iterations()));
        state.counters["vsec/deal"] = virtualSeconds / double(std::max<int64_t>(1, state.iterations()));
        // Frames the fast clock ran per deal (one per pending event it jumped to).
        state.counters["frames/deal"] =
            double(h.director()->getFrameCount() - framesBefore) / double(std::max<int64_t>(1, state.iterations()));
    }
    engine::headless::Harness::removeFolder(folder);
}

void BM_Deal_SettingsOnDisk(benchmark::State& state) { playDeals(state, "/tmp"); }
void BM_Deal_SettingsInMemory(benchmark::State& state) { playDeals(state, "/dev/shm"); }

}  // namespace

BENCHMARK(BM_Deal_SettingsOnDisk)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_Deal_SettingsInMemory)->Unit(benchmark::kMicrosecond)->UseRealTime();
