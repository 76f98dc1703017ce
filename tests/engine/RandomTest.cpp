/*
 * Checks the random numbers at their edges: exact generator output, replay from a seed or a stored
 * state, and the bounds of each range. Random keeps one static state shared by all tests, so each
 * test that uses it sets a seed or state first. RandomGenerator objects carry their own.
 */
#include "engine/Random.h"

#include <climits>
#include <gtest/gtest.h>
#include <set>
#include <vector>

using engine::Random;
using engine::RandomGenerator;
using engine::Xoshiro128;

namespace {

// Only s[1] feeds the next output: this one makes it 0xFFFFFFFF, 0 makes it 0.
constexpr uint32_t kMaxOutputS1 = 0x831C71C7u;

TEST(RandomTest, GeneratorMatchesTheReferenceXoshiro128StarStar) {
    Xoshiro128 g;
    g.state = {1, 2, 3, 4};
    // The output is rotl(s[1] * 5, 7) * 9. With s[1] = 2 that is 10 * 128 * 9 = 11520; the step
    // then turns s[1] into 2 ^ (3 ^ 1) = 0, so the second output is 0.
    const uint32_t expected[] = {11520u, 0u, 5927040u, 70819200u};
    for (uint32_t e : expected)
        EXPECT_EQ(g.NextUInt(), e);
}

TEST(RandomTest, SameSeedSameSequenceAndStateReplays) {
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 50; ++i)
        first.push_back(Random::Range(-5.0f, 5.0f));
    // Taken before the int draw, so restoring it must give the same int again.
    const Random::State mid = Random::GetState();
    const int a = Random::Range(0, 1000);

    Random::InitState(42);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(Random::Range(-5.0f, 5.0f), first[i]);
    Random::SetState(mid);
    EXPECT_EQ(Random::Range(0, 1000), a);

    Random::InitState(43);
    EXPECT_NE(Random::Range(-5.0f, 5.0f), first[0]);

    RandomGenerator g1(7), g2(7);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(g1.Next(), g2.Next());
}

TEST(RandomTest, FloatRangeIncludesBothEnds) {
    Random::SetState({1, kMaxOutputS1, 3, 4});
    EXPECT_EQ(Random::value(), 1.0f);
    // Each draw moves the state on, so it is set again before each check.
    Random::SetState({1, kMaxOutputS1, 3, 4});
    // Compared exactly: min + (max - min) can round to a neighbour of 7.3f, which could lie
    // outside the range.
    EXPECT_EQ(Random::Range(0.1f, 7.3f), 7.3f);
    Random::SetState({1, 0, 3, 4});
    EXPECT_EQ(Random::Range(0.1f, 7.3f), 0.1f);
    Random::SetState({1, kMaxOutputS1, 3, 4});
    EXPECT_EQ(Random::Range(3.0f, -2.0f), -2.0f); // reversed bounds still stay inside

    Random::InitState(1);
    for (int i = 0; i < 10000; ++i) {
        float v = Random::Range(-1.5f, 2.5f);
        ASSERT_GE(v, -1.5f);
        ASSERT_LE(v, 2.5f);
    }
}

TEST(RandomTest, IntRangeIsHalfOpenAndEmptyGivesMin) {
    Random::InitState(3);
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i)
        seen.insert(Random::Range(-1, 2));
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));

    struct Case {
        int min, max;
    };
    // With max at or below min there is nothing to choose from, and min comes back.
    for (Case c : {Case{5, 5}, Case{7, 3}, Case{INT_MAX, INT_MIN}})
        EXPECT_EQ(Random::Range(c.min, c.max), c.min);
    for (int i = 0; i < 1000; ++i) {
        // The width is 4294967295, too large for an int but not for 32 unsigned bits.
        int v = Random::Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(RandomTest, PointsInAndOnTheUnitShapes) {
    Random::InitState(9);
    for (int i = 0; i < 1000; ++i) {
        ASSERT_LE(Random::insideUnitCircle().sqrMagnitude(), 1.0f);
        ASSERT_LE(Random::insideUnitSphere().sqrMagnitude(), 1.0f);
        ASSERT_NEAR(Random::onUnitSphere().magnitude(), 1.0f, 1e-5f);
    }
}

TEST(RandomTest, RandomGeneratorBounds) {
    RandomGenerator g(123);
    std::set<int> seen;
    for (int i = 0; i < 5000; ++i) {
        ASSERT_GE(g.Next(), 0);
        int v = g.Next(4);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 4);
        seen.insert(v);
        int w = g.Next(1000, 9999);
        ASSERT_GE(w, 1000);
        ASSERT_LT(w, 9999);
        double d = g.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
        float f = g.NextFloat();
        ASSERT_GE(f, 0.0f);
        ASSERT_LT(f, 1.0f);
    }
    EXPECT_EQ(seen.size(), 4u);
    EXPECT_EQ(g.Next(0), 0);
    EXPECT_EQ(g.Next(-3), 0);
    EXPECT_EQ(g.Next(8, 8), 8);
    // Clock-seeded generators made together still differ.
    RandomGenerator a, b;
    // Two clock readings this close can be equal, so the clock alone could not keep the states
    // apart.
    EXPECT_NE(a.GetState(), b.GetState());
}

} // namespace
