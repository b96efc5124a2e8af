#pragma once
// Random: the engine's shared generator (Range, value) and SeededRandom, a generator that a
// component owns (the spawner seeds its own with a fixed number so a reload replays the same
// draws). `--seed N` seeds the shared generator and every clock-seeded SeededRandom made
// afterwards, so a whole run can be replayed.
#include <cstdint>

namespace vex {

class Random {
public:
    // An integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // A float in [min, max], both ends included.
    static float Range(float min, float max);
    // A float in [0, 1], both ends included.
    static float value();
    static void InitState(uint64_t seed);
    // Whether --seed (or InitState) fixed the run's randomness.
    static bool seeded();
    // A seed for a new clock-seeded generator: from the clock, or derived from the run seed.
    static uint64_t NextSeed();
};

// A small deterministic generator (xoshiro256**-style) with the usual draw shapes.
class SeededRandom {
public:
    // Seeded from the clock (or from the run seed when one is set).
    SeededRandom();
    explicit SeededRandom(uint64_t seed);
    void Seed(uint64_t seed);
    // Non-negative int below 2^31 - 1.
    int Next();
    // In [0, maxExclusive); 0 when maxExclusive <= 0.
    int Next(int maxExclusive);
    // In [min, maxExclusive); min when the range is empty.
    int Next(int min, int maxExclusive);
    // In [0, 1).
    double NextDouble();
    uint64_t NextU64();

private:
    uint64_t s_[4];
};

}  // namespace vex
