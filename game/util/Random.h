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

// The seed of the strong computer's own stream for a run's seed: a value of its own, so that its draws
// never follow or disturb the shuffle's.
uint64_t thinkingSeedFor(uint64_t runSeed);
// One SplitMix64 step: the next state's output (for streams that need 64-bit values).
uint64_t splitMix64(uint64_t& state);
