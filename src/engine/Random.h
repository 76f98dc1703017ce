#pragma once
// Seedable random numbers that give the same sequence for the same seed on every machine.

#include "engine/Math.h"

#include <array>
#include <cstdint>

namespace engine {

// The xoshiro128** generator behind Random and RandomGenerator: small, fast, and fully specified.
class Xoshiro128 {
public:
    using State = std::array<uint32_t, 4>;

    explicit Xoshiro128(uint32_t seed = 0) { Seed(seed); }
    void Seed(uint32_t seed);
    uint32_t NextUInt();
    // Uniform in [0, bound); 0 for bound 0. Unbiased (rejection on the 64-bit product).
    uint32_t NextBelow(uint32_t bound);
    // Uniform in [0, 1] with 2^24 evenly spaced values, both ends included.
    float NextFloatInclusive();
    // Uniform in [0, 1).
    float NextFloat();
    double NextDouble();

    State state{};
};

// The shared generator of the game (seeded from the clock at start, or by --seed).
class Random {
public:
    using State = Xoshiro128::State;

    static void InitState(uint32_t seed);
    static State GetState();
    static void SetState(const State& state);

    // In [0, 1], both ends included.
    static float value();
    // In [min, max], both ends included (the order of the bounds does not matter).
    static float Range(float min, float max);
    // In [min, max); min when the range is empty (max <= min).
    static int Range(int min, int max);
    // A point inside (or on) the circle / sphere of radius 1, and a point on the sphere.
    static Vector2 insideUnitCircle();
    static Vector3 insideUnitSphere();
    static Vector3 onUnitSphere();
};

// An object generator with its own sequence, for code that must not disturb the shared one.
class RandomGenerator {
public:
    // Seeded from the clock.
    RandomGenerator();
    explicit RandomGenerator(uint32_t seed) : gen_(seed) {}

    // In [0, 2^31 - 1).
    int Next();
    // In [0, maxExclusive); 0 when maxExclusive <= 0.
    int Next(int maxExclusive);
    // In [min, maxExclusive); min when the range is empty.
    int Next(int min, int maxExclusive);
    // In [0, 1).
    double NextDouble();
    float NextFloat();
    uint32_t NextUInt() { return gen_.NextUInt(); }

    Xoshiro128::State GetState() const { return gen_.state; }
    void SetState(const Xoshiro128::State& s) { gen_.state = s; }

private:
    Xoshiro128 gen_;
};

} // namespace engine
