/*
 * Tests the shape routines as plain functions, without an engine. Hand-placed cases pin down known
 * distances, and randomised ones compare the routines with simple brute-force measures built from
 * the helpers at the top. Those measures are one-sided or approximate, so the checks use a
 * tolerance or assert only the direction the sampling can prove. The random generators have fixed
 * seeds, so a given build repeats the same pairs on each run.
 */
#include "engine/physics/Geometry.h"

#include <gtest/gtest.h>

#include <random>

using namespace engine;
using namespace engine::geom;

namespace {

// Expresses the point in the box's own axes and adds up only what sticks out past each half
// extent, so a point inside or on the surface gives 0. With half extents of 0.5, a local point
// 0.8, 0, 0.9 is 0.3 and 0.4 outside, a distance of 0.5.
float PointBoxDistance(const Box& b, Vector3 p) {
    Vector3 d = p - b.center;
    float sum = 0;
    for (int i = 0; i < 3; ++i) {
        float x = Vector3::Dot(d, b.axis[i]);
        float over = std::max(0.0f, std::fabs(x) - b.half[i]);
        sum += over * over;
    }
    return std::sqrt(sum);
}

// Projects the point onto the line and clamps to the ends. A segment of zero length would divide
// by zero, so it is treated as the point a.
float PointSegmentDistance(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float l2 = ab.sqrMagnitude();
    float t = l2 > 0 ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / l2) : 0;
    return (p - (a + ab * t)).magnitude();
}

Quaternion RandomTurn(std::mt19937& rng) {
    std::uniform_real_distribution<float> deg(0, 360);
    return Quaternion::Euler(deg(rng), deg(rng), deg(rng));
}

TEST(GeometryTest, BoxesOverlapOnlyWhenNoAxisSeparatesThem) {
    struct Case {
        const char* what;
        Vector3 centerB, eulerB;
        bool overlap;
    };
    // All boxes have half extents of 0.5. Turned by 45 degrees, a corner reaches 0.707, so along x
    // the boxes meet at 1.207: 1.22 is apart and 1.19 overlaps. In the diagonal case x and z still
    // overlap at 1.0, and only the turned box's own axis separates them, as the centres are 1.414
    // apart along it and the limit is again 1.207. At 0.85 that distance is 1.202.
    const Case cases[] = {
        {"apart along x", {1.2f, 0, 0}, {}, false},
        {"touching faces", {1, 0, 0}, {}, true},
        {"turned, corner short of the face", {1.22f, 0, 0}, {0, 45, 0}, false},
        {"turned, corner into the face", {1.19f, 0, 0}, {0, 45, 0}, true},
        {"diagonal, separated only across the corner", {1.0f, 0, 1.0f}, {0, 45, 0}, false},
        {"diagonal, close enough", {0.85f, 0, 0.85f}, {0, 45, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Shape a = MakeBox({0, 0, 0}, Quaternion::identity(), {0.5f, 0.5f, 0.5f});
        Shape b = MakeBox(c.centerB, Quaternion::Euler(c.eulerB), {0.5f, 0.5f, 0.5f});
        // Asked both ways round, because the answer must not depend on which box supplies its axes
        // first.
        EXPECT_EQ(Overlap(a, b), c.overlap);
        EXPECT_EQ(Overlap(b, a), c.overlap);
    }
}

TEST(GeometryTest, TurnedBoxesAgreeWithPointSampling) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> pos(-2, 2), half(0.2f, 1.2f), u(-1, 1);
    int overlaps = 0;
    for (int n = 0; n < 400; ++n) {
        Shape a = MakeBox({0, 0, 0}, RandomTurn(rng), {half(rng), half(rng), half(rng)});
        Shape b = MakeBox({pos(rng), pos(rng), pos(rng)}, RandomTurn(rng), {half(rng), half(rng), half(rng)});
        // Any point of b found inside a proves an overlap; a separated pair may have none.
        bool inside = false;
        for (int k = 0; k < 300 && !inside; ++k) {
            // A random point of b, made by walking a random share of each half extent along b's
            // axes.
            Vector3 p = b.box.center + b.box.axis[0] * (u(rng) * b.box.half.x) +
                        b.box.axis[1] * (u(rng) * b.box.half.y) + b.box.axis[2] * (u(rng) * b.box.half.z);
            inside = PointBoxDistance(a.box, p) == 0;
        }
        bool sat = Overlap(a, b);
        // Only this direction can be asserted. When no sample lies inside, the boxes may still
        // overlap in a corner the samples missed.
        if (inside) {
            EXPECT_TRUE(sat) << "pair " << n;
        }
        if (sat) ++overlaps;
        // Beyond the sum of the bounding spheres they cannot overlap.
        if ((b.box.center - a.box.center).magnitude() > a.box.half.magnitude() + b.box.half.magnitude()) {
            EXPECT_FALSE(sat) << "pair " << n;
        }
    }
    // Guards against a run in which nearly all pairs are apart and the checks above have little to
    // test.
    EXPECT_GT(overlaps, 50);
}

TEST(GeometryTest, CapsuleSeparationIsTheTrueDistance) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> pos(-3, 3), half(0.2f, 1.5f), r(0.1f, 0.8f);
    for (int n = 0; n < 300; ++n) {
        Capsule c{{pos(rng), pos(rng), pos(rng)}, {pos(rng), pos(rng), pos(rng)}, r(rng)};
        Shape box = MakeBox({pos(rng) * 0.3f, 0, 0}, RandomTurn(rng), {half(rng), half(rng), half(rng)});
        Shape other = MakeCapsule({pos(rng), pos(rng), pos(rng)}, {pos(rng), pos(rng), pos(rng)}, r(rng));
        float toBox = Mathf::Infinity, toOther = Mathf::Infinity;
        // Walks 2001 points along the capsule's axis and keeps the smallest distances. The sampled
        // minimum can only be too large, never too small.
        for (int k = 0; k <= 2000; ++k) {
            Vector3 p = Vector3::LerpUnclamped(c.a, c.b, k / 2000.0f);
            toBox = std::min(toBox, PointBoxDistance(box.box, p));
            toOther = std::min(toOther, PointSegmentDistance(other.capsule.a, other.capsule.b, p));
        }
        // The samples are 1/2000 of the axis length apart, so this allows four sample gaps, plus a
        // little for rounding when the axis is very short.
        float tol = 2e-3f * (c.b - c.a).magnitude() + 1e-4f;
        Contact kb = CapsuleContact(c, box);
        // Zero means that a sample lies in the box. Distance from the outside then says nothing
        // about depth, so that case is held to a bound instead of a value.
        if (toBox > 0) {
            EXPECT_NEAR(kb.separation, toBox - c.radius, tol) << "box " << n;
            // The contact point lies on the box, one separation away from the capsule's surface along the normal.
            EXPECT_NEAR(PointBoxDistance(box.box, kb.point), 0, 1e-3f);
            EXPECT_NEAR(kb.normal.magnitude(), 1, 1e-4f);
        } else {
            // With the axis inside, the surface is at least one radius deep: a radius of 0.5 must
            // give a separation below about -0.5.
            EXPECT_LT(kb.separation, -c.radius + 1e-4f) << "the axis passes through the box " << n;
        }
        Contact ko = CapsuleContact(c, other);
        // Both radii come off the distance between the axes, so axes 2 apart with radii 0.5 and
        // 0.3 give 1.2.
        EXPECT_NEAR(ko.separation, toOther - c.radius - other.capsule.radius, tol) << "capsule " << n;
    }
}

TEST(GeometryTest, SweepsStopAtTheFirstTouchAndIgnoreWhatTheyLeave) {
    Shape wall = MakeBox({0, 0, 10}, Quaternion::Euler(0, 30, 0), {3, 3, 0.5f});
    Shape post = MakeCapsule({4, -2, 6}, {4, 2, 6}, 0.5f);
    Capsule ball{{0, 0, 0}, {0, 0, 0}, 0.5f};
    // Aimed straight at the post's axis, 6.708 away. The radii 0.4 and 0.5 and the gap of 0.05
    // leave a travel of about 5.76.
    Capsule body{{1, -1, 0}, {1, 1, 0}, 0.4f};
    struct Case {
        const char* what;
        Capsule c;
        Vector3 dir;
        const Shape* target;
        float gap;
        bool hit;
    };
    const Case cases[] = {
        {"ball into a turned wall", ball, {0, 0, 1}, &wall, 0, true},
        {"ball with a skin", ball, {0, 0, 1}, &wall, 0.1f, true},
        {"upright body at an angle into a post", body, Vector3{3, 0, 6}.normalized(), &post, 0.05f, true},
        {"ball past the post", ball, {0, 0, 1}, &post, 0, false},
        {"ball away from the wall", ball, {0, 0, -1}, &wall, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        float t;
        Contact k;
        bool got = Sweep(c.c, c.dir, 100, c.gap, *c.target, t, k);
        EXPECT_EQ(got, c.hit);
        // The distance and contact are read only after a hit.
        if (!got) continue;
        // Moves the capsule to the reported distance and measures again, so the sweep is checked
        // against the contact routine and not against fixed numbers.
        EXPECT_NEAR(CapsuleContact(c.c.moved(c.dir * t), *c.target).separation, c.gap, 2e-3f);
        // A little earlier on the path the capsule must still be farther off than the gap, which
        // shows that this was the first touch.
        EXPECT_GT(CapsuleContact(c.c.moved(c.dir * (t - 0.05f)), *c.target).separation, c.gap);
        // The normal faces against the travel, towards where the capsule came from.
        EXPECT_LT(Vector3::Dot(k.normal, c.dir), 0);
    }
    // Touching and sliding along a face is no hit; touching and pushing into it is one at once.
    Shape floor = MakeBox({0, -1, 0}, Quaternion::identity(), {10, 0.5f, 10});
    Capsule resting{{0, 0.05f, 0}, {0, 1, 0}, 0.5f}; // 0.05 above the floor top at -0.5
    float t;
    Contact k;
    // The capsule starts nearer than the gap of 0.08, so distance alone would report a hit here;
    // the sideways direction is what rules it out.
    EXPECT_FALSE(Sweep(resting, {1, 0, 0}, 5, 0.08f, floor, t, k));
    ASSERT_TRUE(Sweep(resting, {0, -1, 0}, 5, 0.08f, floor, t, k));
    EXPECT_EQ(t, 0);
}

TEST(GeometryTest, RaysEnterFromOutsideOnly) {
    Shape box = MakeBox({0, 0, 5}, Quaternion::Euler(0, 0, 45), {1, 1, 1});
    Shape cap = MakeCapsule({0, -1, 0}, {0, 1, 0}, 0.5f);
    float t;
    Vector3 n;
    ASSERT_TRUE(RayCast({0, 0, 0}, {0, 0, 1}, 10, box, t, n));
    // The turn is about z and leaves the front face at z = 4, so the ray meets it 4 along with a
    // normal towards the origin.
    EXPECT_NEAR(t, 4, 1e-5f);
    EXPECT_NEAR(n.z, -1, 1e-5f);
    ASSERT_TRUE(RayCast({0, 5, 5}, {0, -1, 0}, 10, box, t, n));
    EXPECT_NEAR(t, 5 - std::sqrt(2.0f), 1e-4f); // onto the turned box's upper corner edge
    EXPECT_FALSE(RayCast({0, 0, 5}, {0, 0, 1}, 10, box, t, n)) << "from inside";
    // The top of the round end is at y = 1.5, which is 3.5 below the start.
    ASSERT_TRUE(RayCast({0, 5, 0}, {0, -1, 0}, 10, cap, t, n));
    EXPECT_NEAR(t, 3.5f, 1e-5f);
    EXPECT_NEAR(n.y, 1, 1e-5f);
    // Meets the straight side at x = 0.5 after 2.5. The shorter ray below stops at 2.4 and so must
    // miss.
    ASSERT_TRUE(RayCast({3, 0.5f, 0}, {-1, 0, 0}, 10, cap, t, n));
    EXPECT_NEAR(t, 2.5f, 1e-5f);
    EXPECT_NEAR(n.x, 1, 1e-5f);
    EXPECT_FALSE(RayCast({0, 0, 0}, {1, 0, 0}, 10, cap, t, n)) << "from inside";
    EXPECT_FALSE(RayCast({3, 0, 0}, {-1, 0, 0}, 2.4f, cap, t, n)) << "too short";
}

} // namespace
