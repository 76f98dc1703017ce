// Colour ramps: blending between keys, the ends held, keys in any order.

#include "engine/Gradient.h"

#include <cmath>
#include <gtest/gtest.h>

namespace {

using engine::Color;

TEST(GradientTest, BlendsBetweenKeysAndHoldsTheEnds) {
    const engine::Gradient g({{Color(0, 1, 0), 0.75f}, {Color(1, 0, 0), 0.25f}}, {{0, 0.5f}, {1, 1}});
    struct Case {
        float t;
        Color expected;
    };
    for (const Case c :
         {Case{-1, Color(1, 0, 0, 0)}, Case{0.25f, Color(1, 0, 0, 0)}, Case{0.5f, Color(0.5f, 0.5f, 0, 0)},
          Case{0.625f, Color(0.25f, 0.75f, 0, 0.25f)}, Case{0.75f, Color(0, 1, 0, 0.5f)}, Case{2, Color(0, 1, 0, 1)},
          Case{std::nanf(""), Color(1, 0, 0, 0)}}) {
        SCOPED_TRACE(c.t);
        const Color got = g.Evaluate(c.t);
        EXPECT_NEAR(got.r, c.expected.r, 1e-5f);
        EXPECT_NEAR(got.g, c.expected.g, 1e-5f);
        EXPECT_NEAR(got.b, c.expected.b, 1e-5f);
        EXPECT_NEAR(got.a, c.expected.a, 1e-5f);
    }
    // A new gradient is plain white; one without keys too.
    EXPECT_EQ(engine::Gradient().Evaluate(0.3f), Color::white());
    EXPECT_EQ(engine::Gradient({}, {}).Evaluate(0.3f), Color::white());
}

} // namespace
