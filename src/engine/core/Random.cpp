/*
 * Draws numbers from a four-word state that NextU64 mixes on every call; the other draws scale or
 * reduce its output. Seed spreads one number over the state with SplitMix. Random works on the
 * single generator behind G(), and NextSeed gives default-built SeededRandoms their seeds. After
 * InitState these come from the run seed and a counter, so generators made in the same order get
 * the same seeds.
 */
#include "engine/core/Random.h"

#include <chrono>

namespace vex {
namespace {
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}
uint64_t Rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

uint64_t ClockSeed() {
    return static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
}

struct Shared {
    // Seeded explicitly: the default constructor calls NextSeed, which would enter G() while g is
    // still being built.
    SeededRandom gen{ClockSeed()};
    bool seeded = false;
    uint64_t runSeed = 0;
    uint64_t handed = 0;
};
Shared& G() {
    static Shared g;
    return g;
}
}  // namespace

SeededRandom::SeededRandom() { Seed(Random::NextSeed()); }
SeededRandom::SeededRandom(uint64_t seed) { Seed(seed); }

void SeededRandom::Seed(uint64_t seed) {
    uint64_t x = seed;
    for (auto& v : s_) v = SplitMix(x);
}

uint64_t SeededRandom::NextU64() {
    uint64_t result = Rotl(s_[1] * 5, 7) * 9;
    uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 45);
    return result;
}

// Keeps the top 53 bits and divides by 2^53, which a double holds exactly, so the result stays
// below 1.
double SeededRandom::NextDouble() { return static_cast<double>(NextU64() >> 11) * (1.0 / 9007199254740992.0); }

int SeededRandom::Next() { return static_cast<int>(NextU64() % 2147483647ull); }

int SeededRandom::Next(int maxExclusive) {
    if (maxExclusive <= 0) return 0;
    return static_cast<int>(NextDouble() * maxExclusive);
}

int SeededRandom::Next(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // Needs long long: from -2000000000 to 2000000000 the span is 4000000000, beyond int.
    long long span = static_cast<long long>(maxExclusive) - min;
    return static_cast<int>(min + static_cast<long long>(NextDouble() * static_cast<double>(span)));
}

int Random::Range(int min, int maxExclusive) { return G().gen.Next(min, maxExclusive); }

float Random::Range(float min, float max) {
    float t = value();
    return min + (max - min) * t;
}

float Random::value() {
    // 2^24 + 1 steps so both 0 and 1 can come out.
    return static_cast<float>(G().gen.NextU64() % 16777217ull) / 16777216.0f;
}

void Random::InitState(uint64_t seed) {
    G().gen.Seed(seed);
    G().seeded = true;
    G().runSeed = seed;
    // Restarting the count makes NextSeed repeat its series for the same run seed.
    G().handed = 0;
}

bool Random::seeded() { return G().seeded; }

uint64_t Random::NextSeed() {
    if (G().seeded) return G().runSeed * 6364136223846793005ull + (++G().handed) * 1442695040888963407ull;
    return ClockSeed() ^ (++G().handed * 0x9e3779b97f4a7c15ull);
}

}  // namespace vex
