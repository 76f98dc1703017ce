/*
 * Tests the small numeric helpers: damped followers, key-frame curves, wave and arc shapes, circle
 * points and a bit mask. Most expected values are short enough to work out by hand; the damped
 * step is compared with a table of reference values instead. Float results are mostly compared
 * within a tolerance, and exact comparison is kept for values that must come out unchanged, such
 * as an axis that does not move.
 */
#include "foundation/CalcCircularPoint.h"
#include "foundation/Curve.h"
#include "foundation/IntMask.h"
#include "foundation/ObliqueMotion.h"
#include "foundation/SmoothDampFloat.h"
#include "foundation/SmoothDampVector3.h"
#include "foundation/pMath.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

namespace {

// Reference values of the critically damped step from 0 toward 10, smooth time 0.3, 60 steps a second,
// computed independently in double precision.
struct Reference {
    // Counted from the start of the run, not from the row before.
    int step;
    double value, speed;
};
const std::vector<Reference> kReference = {
    {1, 0.05592010361485755, 6.629386597590097},
    {10, 3.040432745112329, 24.41953422767604},
    {30, 8.447485978279136, 7.961610367799302},
};

TEST(SmoothDampTest, FloatFollowsItsTargetLikeTheReference) {
    SmoothDampFloat f(0.0f, 0.3f);
    f.SetTarget(10.0f);
    int step = 0;
    for (const Reference& r : kReference) {
        // The step count carries on between rows, so one run passes steps 1, 10 and 30 and the
        // table has to stay in rising order.
        while (step < r.step) {
            f.Update(1.0f / 60.0f);
            ++step;
        }
        EXPECT_NEAR(f.Value(), r.value, 1e-4) << r.step;
        EXPECT_NEAR(f.valueSpeed, r.speed, 1e-3) << r.step;
    }
    // It never overshoots and settles on the target.
    for (int i = 0; i < 600; ++i) {
        // 600 steps are 10 seconds, long against the smooth time of 0.3. The bound is exact, with
        // no tolerance for passing the target.
        f.Update(1.0f / 60.0f);
        EXPECT_LE(f.Value(), 10.0f);
    }
    EXPECT_NEAR(f.Value(), 10.0f, 1e-3);
    // A NaN step keeps the last good value.
    f.SetTarget(std::numeric_limits<float>::quiet_NaN());
    f.Update(1.0f / 60.0f);
    EXPECT_FALSE(std::isnan(f.Value()));
}

TEST(SmoothDampTest, VectorStepsEachAxisOnItsOwn) {
    SmoothDampVector3 v(engine::Vector3{0, 0, 0}, 0.3f);
    // The y target mirrors x, so the same reference value applies with its sign turned. The NaN on
    // z must not spread to the other two axes.
    v.SetTarget({10, -10, std::numeric_limits<float>::quiet_NaN()});
    for (int i = 0; i < 10; ++i)
        v.Update(1.0f / 60.0f);
    EXPECT_NEAR(v.Value().x, 3.040432745112329, 1e-4);
    EXPECT_NEAR(v.Value().y, -3.040432745112329, 1e-4);
    EXPECT_EQ(v.Value().z, 0.0f); // the NaN axis stays put
    EXPECT_NEAR(v.Velocity().x, 24.41953422767604, 1e-3);
}

TEST(CurveTest, EvaluatesEachAxisAndHoldsTheEnds) {
    Curve c;
    // An empty curve starts at plus infinity, so the first key's time is lower and replaces it.
    EXPECT_EQ(c.min, std::numeric_limits<float>::infinity());
    c.AddKey(0.0f, {0, 0, 0});
    c.AddKey(1.0f, {10, 20, 30});
    EXPECT_EQ(c.min, 0.0f);
    EXPECT_EQ(c.max, 1.0f);
    struct Case {
        float t;
        engine::Vector3 v;
    };
    // Flat tangents: the Hermite blend h01 = 3s^2 - 2s^3.
    for (const Case& k : std::vector<Case>{
             {0.5f, {5, 10, 15}}, {0.25f, {1.5625f, 3.125f, 4.6875f}}, {-1.0f, {0, 0, 0}}, {3.0f, {10, 20, 30}}}) {
        // At t = 0.25 the blend is 3 x 0.0625 - 2 x 0.015625 = 0.15625, which gives 1.5625 on the
        // axis that ends at 10. Times before the first key or after the last give the value of
        // that key.
        const engine::Vector3 got = c.Evaluate(k.t);
        EXPECT_NEAR(got.x, k.v.x, 1e-5) << k.t;
        EXPECT_NEAR(got.y, k.v.y, 1e-5) << k.t;
        EXPECT_NEAR(got.z, k.v.z, 1e-5) << k.t;
    }
    // An out tangent of 4 on x adds h10 = s^3 - 2s^2 + s = 0.125 times 4 at the middle.
    Curve t;
    t.AddKey(0.0f, {0, 0, 0}, {0, 0, 0}, {4, 0, 0});
    t.AddKey(1.0f, {10, 0, 0});
    EXPECT_NEAR(t.Evaluate(0.5f).x, 5.5f, 1e-5);
    // Moving a key keeps min and max.
    t.MoveKey(1, 2.0f, {20, 0, 0});
    // The last key now sits at 2 while max still says 1, so max cannot be taken as the end of the
    // curve after a move. Evaluate does reach the moved key.
    EXPECT_EQ(t.max, 1.0f);
    EXPECT_NEAR(t.Evaluate(2.0f).x, 20.0f, 1e-5);
}

TEST(CurveTest, SmoothTangentsUseTheNeighbouringSlopes) {
    Curve c;
    c.AddKey(0.0f, {0, 0, 0});
    c.AddKey(1.0f, {1, 2, 0});
    c.AddKey(2.0f, {3, 2, 0});
    c.SmoothTangents(1, 0.0f);
    EXPECT_FLOAT_EQ(c.curveX.keys[1].inTangent, 1.5f); // mean of slopes 1 and 2
    EXPECT_FLOAT_EQ(c.curveX.keys[1].outTangent, 1.5f);
    EXPECT_FLOAT_EQ(c.curveY.keys[1].outTangent, 1.0f); // mean of 2 and 0
    // Weight 0 gave the mean of the two slopes; weight 1 gives the slope toward the next key,
    // which is 2 on x.
    c.SmoothTangents(1, 1.0f);
    EXPECT_FLOAT_EQ(c.curveX.keys[1].outTangent, 2.0f);
    c.SmoothTangents(7, 0.0f); // out of range: nothing
}

TEST(ShapesTest, WavesArcsAndCircles) {
    struct Case {
        float got, expected;
    };
    // Bell is zero outside its single hump, while Square repeats with period 1 and is high in the
    // second half: -0.25 falls at 0.75 of a period and gives 1. Lerp maps the third argument from
    // the first range to the second and clamps, so 20 in 0 to 10 gives 200. The heights fit 4t(1 -
    // t), which is 0.75 at t = 0.25.
    for (const Case& c : std::vector<Case>{{pMath::Bell(0.25f), 0.5f},
                                           {pMath::Bell(0.5f), 1.0f},
                                           {pMath::Bell(0.0f), 0.0f},
                                           {pMath::Bell(2.0f), 0.0f},
                                           {pMath::Square(1.5f), 1.0f},
                                           {pMath::Square(-0.25f), 1.0f},
                                           {pMath::Square(0.25f), 0.0f},
                                           {pMath::Lerp(0, 10, 5, 100, 200), 150.0f},
                                           {pMath::Lerp(0, 10, 20, 100, 200), 200.0f},
                                           {ObliqueMotion::CalcHeight(0.5f), 1.0f},
                                           {ObliqueMotion::CalcHeight(0.25f), 0.75f},
                                           {ObliqueMotion::CalcTA(0.75f), 0.75f},
                                           {ObliqueMotion::CalcTB(0.75f), 0.25f}})
        EXPECT_NEAR(c.got, c.expected, 1e-6);

    // Point 1 of 4 is a quarter turn. Around Z with radius 2 it lands on +y; x needs a tolerance
    // because the cosine of a rounded quarter turn is not exactly zero.
    const engine::Vector3 p = CalcCircularPoint(4, CalcCircularPoint::Axis::Z, 2.0f).CalcCenterOffset(1);
    EXPECT_NEAR(p.x, 0.0f, 1e-5);
    EXPECT_NEAR(p.y, 2.0f, 1e-5);
    EXPECT_EQ(p.z, 0.0f);
    const engine::Vector3 q = CalcCircularPoint(4, CalcCircularPoint::Axis::X, 1.0f).CalcCenterOffset(1);
    EXPECT_NEAR(q.z, 1.0f, 1e-5);
    // Zero points leave no angle to divide the circle by; the result is the zero vector.
    EXPECT_EQ(CalcCircularPoint(0).CalcCenterOffset(1), engine::Vector3{});
}

TEST(ShapesTest, IntMaskBits) {
    IntMask m(5);
    EXPECT_TRUE(m[0]);
    EXPECT_FALSE(m[1]);
    EXPECT_TRUE(m[34]); // bit 34 is bit 2
    m.Set(31, true);
    // Bit 31 is the sign bit of the 32-bit value, so setting it makes the number negative.
    EXPECT_LT(static_cast<int32_t>(m), 0);
    m.Set(0, false);
    // 5 is binary 101 and loses bit 0, leaving 4. The mask with 7 keeps bit 31 out of the
    // comparison.
    EXPECT_EQ(static_cast<int32_t>(m) & 7, 4);
}

} // namespace
