// The follower that stays level with the runner along the run.

#include "run/FollowZ.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

#include <gtest/gtest.h>

using engine::Vector3;

// Shows that the follower copies the target's z plus an offset while enabled and keeps its own x
// and y. Adding it switches it off and clears the rotation, and disabling it restores the starting
// position at once, without another step.
TEST(FollowZTest, FollowsTheTargetsZWhileOnAndGoesBackWhenOff) {
    engine::Engine eng;
    engine::GameObject* runner = engine::GameObject::Create("Runner");
    engine::GameObject* go = engine::GameObject::Create("Follower");
    go->transform()->SetPosition({5, 7, 3});
    go->transform()->SetRotation(engine::Quaternion::Euler(0, 40, 0));
    auto* follow = go->AddComponent<FollowZ>();
    follow->target = runner->transform();
    follow->zOffset = -10;
    EXPECT_FALSE(follow->enabled());
    EXPECT_EQ(go->transform()->rotation(), engine::Quaternion::identity());

    runner->transform()->SetPosition({20, 0, 300});
    eng.Step();
    EXPECT_EQ(go->transform()->position(), (Vector3{5, 7, 3}));

    follow->SetEnabled(true);
    eng.Step();
    // Only z moves: 300 - 10 = 290, while the runner's x of 20 is ignored.
    EXPECT_EQ(go->transform()->position(), (Vector3{5, 7, 290}));

    follow->SetEnabled(false);
    EXPECT_EQ(go->transform()->position(), (Vector3{5, 7, 3}));
}
