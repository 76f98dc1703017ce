/*
 * Checks AnimationCurve::Evaluate against values worked out by hand, from the factories through
 * cubic segments and key lookup to times outside the keys. A shared helper compares lists of time
 * and value pairs within a small tolerance. The wrap mode test sets both modes on one straight
 * line, so an expected value is also the time it wrapped to.
 */
#include "engine/Curve.h"

#include <cmath>
#include <gtest/gtest.h>

using engine::AnimationCurve;
using engine::CurveWrapMode;
using engine::Keyframe;

namespace {

struct Sample {
    float t, expected;
};

void expectSamples(const AnimationCurve& c, std::initializer_list<Sample> samples) {
    for (Sample s : samples)
        EXPECT_NEAR(c.Evaluate(s.t), s.expected, 1e-5f) << "t = " << s.t;
}

TEST(CurveTest, FactoriesMatchHandComputedValues) {
    expectSamples(AnimationCurve::Linear(0, 0, 2, 4), {{-1, 0}, {0, 0}, {0.5f, 1}, {1, 2}, {2, 4}, {3, 4}});
    // Zero tangents: the smoothstep 3s^2 - 2s^3.
    expectSamples(AnimationCurve::EaseInOut(0, 0, 1, 1), {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}});
    // At 1.5, s = (1.5 - 1) / 2 = 0.25, giving 10 + 10 * 0.15625 = 11.5625; 0 and 9 lie outside
    // the keys and give the end values.
    expectSamples(AnimationCurve::EaseInOut(1, 10, 3, 20), {{0, 10}, {1.5f, 11.5625f}, {2, 15}, {9, 20}});
    expectSamples(AnimationCurve::Constant(0, 1, 3), {{-5, 3}, {0.5f, 3}, {5, 3}});
}

TEST(CurveTest, HermiteUsesTangentsScaledBySegmentLength) {
    // s = 0.5, dt = 2: 0.125*2*2 + 0.5*1 + (-0.125)*2*(-1) = 1.25
    AnimationCurve c{{0, 0, 0, 2}, {2, 1, -1, 0}};
    expectSamples(c, {{1, 1.25f}, {0, 0}, {2, 1}});
    // s = 0.25: h10 = 0.140625, h01 = 0.15625, h11 = -0.046875 -> 0.5625 + 0.15625 + 0.09375
    expectSamples(c, {{0.5f, 0.8125f}});
}

TEST(CurveTest, PicksTheRightSegmentAmongSeveralKeys) {
    AnimationCurve c{{3, 10}, {0, 0}, {1, 10}}; // unsorted on purpose
    ASSERT_EQ(c.keys.front().time, 0);
    expectSamples(c, {{0.5f, 5}, {1, 10}, {2, 10}, {3, 10}});
    // The result is the new key's index in time order, here between 1 and 3. A refused duplicate
    // leaves the old key, hence 0 at t = 2 below.
    EXPECT_EQ(c.AddKey(2, 0), 2);
    EXPECT_EQ(c.AddKey(2, 5), -1); // same time
    expectSamples(c, {{2, 0}, {1.5f, 5}, {2.5f, 5}});
}

TEST(CurveTest, WrapModesBeforeAndAfterTheKeys) {
    struct Case {
        CurveWrapMode pre, post;
        float t, expected;
    };
    // The keys span 2. Loop takes 3.25 back to 1.25. PingPong mirrors 3.5 at 3 to 2.5; 5.5 is 4.5
    // past the start, one round trip of 4 plus 0.5, so 1.5.
    const Case cases[] = {
        {CurveWrapMode::Clamp, CurveWrapMode::Loop, 3.25f, 1.25f},
        {CurveWrapMode::Clamp, CurveWrapMode::PingPong, 3.5f, 2.5f},
        {CurveWrapMode::Clamp, CurveWrapMode::PingPong, 5.5f, 1.5f},
        {CurveWrapMode::Loop, CurveWrapMode::Clamp, 0.5f, 2.5f},
        {CurveWrapMode::PingPong, CurveWrapMode::Clamp, 0.5f, 1.5f},
        {CurveWrapMode::Loop, CurveWrapMode::Clamp, 9, 3},
        {CurveWrapMode::PingPong, CurveWrapMode::Clamp, -0.5f, 2.5f},
    };
    for (const Case& c : cases) {
        AnimationCurve curve = AnimationCurve::Linear(1, 1, 3, 3); // v = t on [1, 3]
        curve.preWrapMode = c.pre;
        curve.postWrapMode = c.post;
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f) << "t = " << c.t;
    }
}

TEST(CurveTest, DegenerateCurves) {
    EXPECT_EQ(AnimationCurve().Evaluate(1), 0);
    EXPECT_EQ((AnimationCurve{{2, 7}}).Evaluate(-100), 7);
    // An infinite tangent holds the earlier value (a step).
    AnimationCurve step{{0, 1, 0, INFINITY}, {1, 5, 0, 0}};
    expectSamples(step, {{0.99f, 1}, {1, 5}});
    // Both ends share time 1, so there is no length to wrap by; only a finite result is required.
    AnimationCurve loop = AnimationCurve::Linear(1, 4, 1, 8);
    loop.postWrapMode = CurveWrapMode::Loop;
    EXPECT_TRUE(std::isfinite(loop.Evaluate(5)));
}

} // namespace
