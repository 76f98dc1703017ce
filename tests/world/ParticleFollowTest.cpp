// An effect carried with its target: off until switched on, sideways lag only, a fresh catch-up each time.

#include "world/ParticleFollow.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

TEST(ParticleFollowTest, LagsSidewaysOnlyAndStartsAfreshWhenSwitchedOn) {
    engine::Engine eng;
    auto* target = engine::GameObject::Create("Foot");
    target->transform()->SetPosition({0, 0, 0});
    auto* go = engine::GameObject::Create("Trail");
    go->SetActive(false);
    auto* follow = go->AddComponent<ParticleFollow>();
    follow->Target = target->transform();
    follow->TweenTime = 0.2f;
    go->SetActive(true);
    // It switched itself off at creation: the effect rig turns it on when wanted.
    EXPECT_FALSE(go->activeSelf());
    go->SetActive(true);

    target->transform()->SetPosition({20, 5, 100});
    eng.Step();
    const engine::Vector3 p = go->transform()->position();
    EXPECT_GT(p.x, 0);
    EXPECT_LT(p.x, 20);
    EXPECT_EQ(p.y, 5);
    EXPECT_EQ(p.z, 100);
    EXPECT_GT(follow->tweenVelocity, 0);
    eng.RunSeconds(2);
    EXPECT_NEAR(go->transform()->position().x, 20, 0.01f);

    // Switched off while catching up, it comes back without the old speed.
    target->transform()->SetPosition({-20, 5, 200});
    eng.Step();
    ASSERT_LT(follow->tweenVelocity, 0);
    go->SetActive(false);
    EXPECT_EQ(follow->tweenVelocity, 0);
    follow->tweenVelocity = -500;
    go->SetActive(true);
    EXPECT_EQ(follow->tweenVelocity, 0);

    // A step that gives no number keeps the effect where it is instead of losing it.
    const float x = go->transform()->position().x;
    target->transform()->SetPosition({std::numeric_limits<float>::quiet_NaN(), 5, 300});
    follow->tweenVelocity = 3;
    follow->Follow(1.0f / 60);
    EXPECT_EQ(go->transform()->position().x, x);
    EXPECT_EQ(go->transform()->position().z, 300);
    EXPECT_EQ(follow->tweenVelocity, 0);
}

} // namespace
