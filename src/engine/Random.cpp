/*
 * Derives its numbers from one 32-bit step, NextUInt, which advances four words of state; the
 * other draws scale, join or reject its outputs. The Random functions share one generator, seeded
 * from the clock on first use until InitState or SetState replaces its state, while each
 * RandomGenerator owns a separate one. A sequence repeats only if the same calls follow the same
 * seed in the same order, since some calls take a varying number of steps.
 */
#include "engine/Random.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace engine {

namespace {

// k must be 1 to 31: with 0, the right shift by 32 would be undefined.
constexpr uint32_t rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}

uint64_t splitmix64(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint32_t clockSeed() {
    // Two generators made in the same tick must still differ.
    static std::atomic<uint32_t> counter{0};
    auto t = static_cast<uint64_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count());
    // The multiplier is odd, so different counter values give different offsets modulo 2^32 even
    // when the clock reads the same.
    return static_cast<uint32_t>(t ^ (t >> 32)) + 0x9E3779B9u * ++counter;
}

Xoshiro128& shared() {
    static Xoshiro128 gen(clockSeed());
    return gen;
}

int rangeInt(Xoshiro128& g, int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The subtraction is done in 64 bits because it can overflow int: -2000000000 to 2000000000
    // spans 4000000000, which still fits uint32_t.
    auto span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - min);
    return static_cast<int>(static_cast<int64_t>(min) + g.NextBelow(span));
}

} // namespace

void Xoshiro128::Seed(uint32_t seed) {
    uint64_t x = seed;
    uint64_t a = splitmix64(x), b = splitmix64(x);
    state = {static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32), static_cast<uint32_t>(b),
             static_cast<uint32_t>(b >> 32)};
    if ((state[0] | state[1] | state[2] | state[3]) == 0) state[0] = 1; // the all-zero state is a fixed point
}

uint32_t Xoshiro128::NextUInt() {
    uint32_t* s = state.data();
    // The result and t both need s[1] as it was before the mixing below changes it.
    const uint32_t result = rotl(s[1] * 5, 7) * 9;
    const uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = rotl(s[3], 11);
    return result;
}

uint32_t Xoshiro128::NextBelow(uint32_t bound) {
    if (bound == 0) return 0;
    uint64_t m = static_cast<uint64_t>(NextUInt()) * bound;
    auto low = static_cast<uint32_t>(m);
    if (low < bound) {
        // The threshold is 2^32 mod bound. For bound 6 it is 4, so products with a low half of 0
        // to 3 are redrawn and each result keeps equally many inputs. Testing low < bound first
        // avoids the division in most small-bound calls.
        const uint32_t threshold = (0u - bound) % bound;
        while (low < threshold) {
            m = static_cast<uint64_t>(NextUInt()) * bound;
            low = static_cast<uint32_t>(m);
        }
    }
    return static_cast<uint32_t>(m >> 32);
}

float Xoshiro128::NextFloatInclusive() {
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777215.0f);
}

float Xoshiro128::NextFloat() {
    return static_cast<float>(NextUInt() >> 8) * (1.0f / 16777216.0f);
}

double Xoshiro128::NextDouble() {
    // Separate declarators fix the order: the first draw supplies the high bits.
    const uint64_t hi = NextUInt() >> 5, lo = NextUInt() >> 6; // 27 + 26 = 53 bits
    return static_cast<double>((hi << 26) | lo) * (1.0 / 9007199254740992.0);
}

void Random::InitState(uint32_t seed) {
    shared().Seed(seed);
}
Random::State Random::GetState() {
    return shared().state;
}
void Random::SetState(const State& s) {
    shared().state = s;
    if ((s[0] | s[1] | s[2] | s[3]) == 0) shared().state[0] = 1;
}

float Random::value() {
    return shared().NextFloatInclusive();
}

float Random::Range(float min, float max) {
    const float t = shared().NextFloatInclusive();
    // At t = 1, min + (max - min) may round to something other than max, so the end is returned
    // exactly.
    if (t >= 1.0f) return max;
    float v = min + (max - min) * t;
    // Rounding must not step outside the bounds.
    const float lo = std::fmin(min, max), hi = std::fmax(min, max);
    return v < lo ? lo : (v > hi ? hi : v);
}

int Random::Range(int min, int max) {
    return rangeInt(shared(), min, max);
}

Vector2 Random::insideUnitCircle() {
    Xoshiro128& g = shared();
    for (;;) {
        // Braces evaluate left to right, so x takes the first draw; points in the square's corners
        // are retried.
        Vector2 p{g.NextFloatInclusive() * 2.0f - 1.0f, g.NextFloatInclusive() * 2.0f - 1.0f};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::insideUnitSphere() {
    Xoshiro128& g = shared();
    for (;;) {
        Vector3 p{g.NextFloatInclusive() * 2.0f - 1.0f, g.NextFloatInclusive() * 2.0f - 1.0f,
                  g.NextFloatInclusive() * 2.0f - 1.0f};
        if (p.sqrMagnitude() <= 1.0f) return p;
    }
}

Vector3 Random::onUnitSphere() {
    for (;;) {
        Vector3 p = insideUnitSphere();
        float len = p.magnitude();
        // Very short vectors are redrawn, since dividing by a near-zero length would lose the
        // direction.
        if (len > 1e-4f) return p / len;
    }
}

RandomGenerator::RandomGenerator() : gen_(clockSeed()) {}

int RandomGenerator::Next() {
    // The largest result is 2147483646.
    return static_cast<int>(gen_.NextBelow(0x7FFFFFFFu));
}

int RandomGenerator::Next(int maxExclusive) {
    return maxExclusive <= 0 ? 0 : rangeInt(gen_, 0, maxExclusive);
}

int RandomGenerator::Next(int min, int maxExclusive) {
    return rangeInt(gen_, min, maxExclusive);
}

double RandomGenerator::NextDouble() {
    return gen_.NextDouble();
}

float RandomGenerator::NextFloat() {
    return gen_.NextFloat();
}

} // namespace engine
