// The kicked object: its flight arc, the kick by the runner's contact, and the reset by its piece.

#include "CharacterFixture.h"

#include "engine/physics/BoxCollider.h"
#include "run/KickedInFly.h"
#include "world/MovingO.h"
#include "world/TrackObject.h"

#include <cmath>
#include <tuple>

using namespace chartest;
using engine::Vector3;

// Towards z 2000, drifting to x = 0.05 z and rising to y = 0.2 z, without dividing by z.
class KickedArc : public ::testing::TestWithParam<std::tuple<float, float, float, Vector3>> {};

TEST_P(KickedArc, FollowsTheArc) {
    const auto [x0, z0, r, expected] = GetParam();
    // z runs from z0 to 2000 by r, x moves by r from x0 towards 0.05 z, and y is 0.2 z times r.
    // For (20, 500) at r = 0.5: z = 1250, x = 20 + (62.5 - 20) * 0.5 = 41.25, y = 250 * 0.5 = 125.
    const Vector3 p = KickedInFly::ArcPosition(x0, z0, r);
    EXPECT_NEAR(p.x, expected.x, 1e-3);
    EXPECT_NEAR(p.y, expected.y, 1e-3);
    EXPECT_NEAR(p.z, expected.z, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Points, KickedArc,
                         ::testing::Values(std::make_tuple(20.0f, 500.0f, 0.0f, Vector3{20, 0, 500}),
                                           std::make_tuple(20.0f, 500.0f, 0.5f, Vector3{41.25f, 125, 1250}),
                                           std::make_tuple(20.0f, 500.0f, 1.0f, Vector3{100, 400, 2000}),
                                           // A start at z = 0 (the divided form gives no number there).
                                           std::make_tuple(-20.0f, 0.0f, 0.0f, Vector3{-20, 0, 0}),
                                           std::make_tuple(-20.0f, 0.0f, 0.5f, Vector3{15, 100, 1000})));

TEST_F(CharacterWorld, TheRunnerKicksTheObjectAwayAndItsPieceBringsItBack) {
    engine::GameObject* go = engine::GameObject::Create("Cone");
    go->SetLayer(RunFixtureScene::ObstacleLayer);
    go->transform()->SetPosition({0, 3, 100});
    auto* trackObject = go->AddComponent<TrackObject>();
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->size = {4, 6, 4};
    box->isTrigger = true;
    auto* moving = go->AddComponent<MovingO>();
    auto* kicked = go->AddComponent<KickedInFly>();
    kicked->kickedClip = "kick";

    // The kick switches the box off, which serves here as the sign of contact; a negative result
    // means it did not happen within 120 frames.
    const int frames = FramesUntil([&] { return !box->enabled(); }, 120);
    ASSERT_GE(frames, 0);
    // The object lies on the obstacle layer, yet running into it must not count as a stumble or a
    // critical hit.
    EXPECT_TRUE(stumbles.empty());
    EXPECT_TRUE(criticals.empty());
    EXPECT_FALSE(moving->enabled());
    // The flight time at 60 frames a second plus 5 spare frames, so the object is near the arc's
    // end at z 2000 and y 400.
    Step(static_cast<int>(KickedInFly::FlightTime * 60) + 5);
    const Vector3 flown = go->transform()->position();
    EXPECT_GT(flown.z, 1900);
    EXPECT_GT(flown.y, 300);

    // Activation undoes the kick: the exact starting position, and the box on again.
    trackObject->Activate();
    EXPECT_EQ(go->transform()->position(), (Vector3{0, 3, 100}));
    EXPECT_TRUE(box->enabled());
}
