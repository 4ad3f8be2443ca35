// gostop-rules-deals N [SEED]: plays N whole deals on the rules core (the classic computer against the
// scripted human; no table, no log, no checks) and prints the money moved, so that a profiler or an
// instruction counter can be run over exactly the deal loop the benchmark times (bench.sh counts the
// instructions of a deal as the difference between two runs of different lengths).
#include <cstdio>
#include <cstdlib>

#include "rules/Deciders.h"

int main(int argc, char** argv) {
    long deals = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 10000;
    unsigned long long seed = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 1;
    rules::State s;
    rules::SeededRandom random(seed);
    rules::ClassicComputer computer;
    rules::ScriptedHuman human;
    long long paid = 0;
    for (long i = 0; i < deals; ++i) {
        if (rules::playDeal(s, rules::RandomDraw::of(random), computer, human) == rules::kStalled) {
            std::fprintf(stderr, "gostop-rules-deals: deal %ld could not go on\n", i + 1);
            return 1;
        }
        paid += s.paidAmount;
    }
    std::printf("%ld deals, %lld paid\n", deals, paid);
    return 0;
}
