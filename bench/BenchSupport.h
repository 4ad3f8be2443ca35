// Small helpers shared by the benchmarks: the CPU clock, percentiles, and a table observer that counts
// finished deals.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "table/GameDesk.h"

namespace bench {

// CPU seconds used by this thread (not wall time: a benchmark machine's other work does not count).
inline double threadCpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// CPU seconds used by the whole process (every thread), for work that may run on helper threads.
inline double processCpuSeconds() {
    timespec ts;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// The q-quantile (0..1) of the samples, nearest rank; 0 for none.
inline double quantile(std::vector<double> samples, double q) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    std::size_t rank = std::size_t(std::max(0.0, q * double(samples.size()) - 1e-9));
    return samples[std::min(rank, samples.size() - 1)];
}

class DealCounter : public GameObserver {
public:
    void onDealFinished(int) override { ++finished; }
    int finished = 0;
};

}  // namespace bench
