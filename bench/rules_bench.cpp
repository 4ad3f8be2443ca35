// The rules core's deal loop: whole deals on the plain state — the deal, both players' decisions (the
// classic computer and the scripted human), the payment — without the table, the log or the checks.
// One iteration is one deal; redeals are part of the deal they replace. deals/s is the figure.
#include <benchmark/benchmark.h>

#include "rules/Deciders.h"

namespace {

void BM_RulesDeals(benchmark::State& state) {
    rules::State s;
    rules::SeededRandom random(1);
    rules::RandomDraw draw = rules::RandomDraw::of(random);
    rules::ClassicComputer computer;
    rules::ScriptedHuman human;
    long long paid = 0;
    for (auto _ : state) {
        int result = rules::playDeal(s, draw, computer, human);
        if (result == rules::kStalled) {
            state.SkipWithError("a deal could not go on");
            break;
        }
        paid += s.paidAmount;
    }
    benchmark::DoNotOptimize(paid);
    state.counters["deals/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RulesDeals)->Unit(benchmark::kMicrosecond);

// The same with every step's events recorded (what the table and the simulator's log read).
void BM_RulesDealsWithEvents(benchmark::State& state) {
    rules::State s;
    rules::SeededRandom random(1);
    rules::RandomDraw draw = rules::RandomDraw::of(random);
    rules::ClassicComputer computer;
    rules::ScriptedHuman human;
    rules::Events events;
    long long seen = 0;
    for (auto _ : state) {
        if (rules::playDeal(s, draw, computer, human, &events) == rules::kStalled) {
            state.SkipWithError("a deal could not go on");
            break;
        }
        seen += events.n;
    }
    benchmark::DoNotOptimize(seen);
    state.counters["deals/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RulesDealsWithEvents)->Unit(benchmark::kMicrosecond);

}  // namespace
