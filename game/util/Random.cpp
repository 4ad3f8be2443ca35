#include "util/Random.h"

#include <stdlib.h>

RandomSource systemRandom() {
    return [] { return static_cast<uint32_t>(arc4random()); };
}

RandomSource seededRandom(uint64_t seed) {
    return [state = seed]() mutable {
        // SplitMix64: small, fast and well distributed; the high 32 bits are used.
        state += 0x9E3779B97F4A7C15ull;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return static_cast<uint32_t>(z >> 32);
    };
}
