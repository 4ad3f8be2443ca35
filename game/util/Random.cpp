#include "util/Random.h"

#include <stdlib.h>
#ifdef __EMSCRIPTEN__
#include <unistd.h>
#endif

RandomSource systemRandom() {
#ifdef __EMSCRIPTEN__
    // The browser's libc has no arc4random; its getentropy draws from the browser's crypto source.
    return [] {
        uint32_t value = 0;
        getentropy(&value, sizeof value);
        return value;
    };
#else
    return [] { return static_cast<uint32_t>(arc4random()); };
#endif
}

uint64_t splitMix64(uint64_t& state) {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

RandomSource seededRandom(uint64_t seed) {
    // SplitMix64: small, fast and well distributed; the high 32 bits are used.
    return [state = seed]() mutable { return static_cast<uint32_t>(splitMix64(state) >> 32); };
}

uint64_t thinkingSeedFor(uint64_t runSeed) {
    uint64_t state = runSeed ^ 0x5354524F4E474C56ull;  // a constant of its own: another stream
    splitMix64(state);
    return splitMix64(state);
}
