// The game's source of random numbers: uniformly distributed 32-bit values. The real game uses the
// system's unseeded generator; tests and the simulator pass a seeded one (the same seed deals the same).
#pragma once

#include <cstdint>
#include <functional>

using RandomSource = std::function<uint32_t()>;

// The system's unseeded generator (arc4random).
RandomSource systemRandom();
// A deterministic generator (SplitMix64 → 32 bits) for tests and the simulator.
RandomSource seededRandom(uint64_t seed);
