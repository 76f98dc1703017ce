/*
 * Puts a CharacterController among box colliders and checks where its moves end, which flags and
 * hits they report and what velocity results. AddBox and AddRunner build the scene, and the test
 * then calls Move with a distance per call, or SimpleMove with a speed. The runner comes to rest
 * one skin width away from a surface, so expected positions are the surface less the radius or
 * height and less kSkin.
 */
#include "engine/physics/CharacterController.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace engine;

namespace {

// Keeps every hit the controller reports to its object.
struct HitProbe : Behaviour {
    // Copies, so they can be read after Move has returned. The list is never cleared and grows
    // with each move since the runner was made.
    std::vector<ControllerColliderHit> hits;
    void OnControllerColliderHit(ControllerColliderHit& h) override { hits.push_back(h); }
};

class CharacterControllerTest : public ::testing::Test {
protected:
    // Paired with TearDown, which runs even if an ASSERT ends the test, so the console always
    // comes back on.
    void SetUp() override { Log::SetConsole(false); }
    void TearDown() override { Log::SetConsole(true); }

    BoxCollider* AddBox(const char* name, Vector3 center, Vector3 size, Vector3 euler = {}, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        // Inactive until size and trigger are set, so the collider becomes active with its final
        // values.
        go->SetActive(false);
        go->transform()->SetPosition(center);
        go->transform()->SetRotation(Quaternion::Euler(euler));
        auto* b = go->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        go->SetActive(true);
        return b;
    }

    // Default capsule (radius 0.5, height 2, skin 0.08, step 0.3) with its feet at the object's position.
    CharacterController* AddRunner(Vector3 feet) {
        GameObject* go = GameObject::Create("runner");
        go->SetActive(false);
        go->transform()->SetPosition(feet);
        auto* cc = go->AddComponent<CharacterController>();
        // Half the height of 2, which puts the bottom of the capsule at the object's position.
        // Feet() depends on it.
        cc->center = {0, 1, 0};
        // Replaces the probe of an earlier runner, so probe refers to the latest one.
        probe = go->AddComponent<HitProbe>();
        go->SetActive(true);
        return cc;
    }

    Vector3 Feet(CharacterController* cc) { return cc->transform()->position(); }

    Engine eng;
    HitProbe* probe = nullptr;
};

// Has to equal the controller's default skin width, which AddRunner leaves as it is.
constexpr float kSkin = 0.08f;
constexpr float kTol = 0.02f;

TEST_F(CharacterControllerTest, MovesAgainstBoxes) {
    struct Case {
        const char* name;
        Vector3 boxCenter, boxSize, boxEuler; // no box when the size is zero
        Vector3 start, perFrame;
        int frames;
        Vector3 expect;
        CollisionFlags seen; // flags of the last move
    };
    // The wall is 1 wide around x = 2, so its near face is at 1.5; the runner stops at 1.5 - 0.5 -
    // 0.08 = 0.92.
    const float wallX = 1.5f - 0.5f - kSkin;
    // Boxes in the way have their front at z = 2.5 - 1.5 = 1. A top at 0.2 is below the step
    // height of 0.3 and is climbed, so all 12 * 0.25 = 3 are walked; tops at 0.5 and 1 stop the
    // runner at 1 - 0.5 - 0.08 = 0.42. The ceiling's underside is at 3, which lets the feet rise
    // to 3 - 2 - 0.08 = 0.92.
    const Case cases[] = {
        {"falls onto the floor", {}, {}, {}, {0, 3, 0}, {0, -0.5f, 0}, 8, {0, kSkin, 0}, CollisionFlags::Below},
        {"walks on the floor", {}, {}, {}, {0, kSkin, 0}, {0, -0.05f, 0.25f}, 8, {0, kSkin, 2}, CollisionFlags::Below},
        {"slides along a wall",
         {2, 1, 0},
         {1, 2, 40},
         {},
         {0, kSkin, 0},
         {0.25f, -0.05f, 0.25f},
         8,
         {wallX, kSkin, 2},
         CollisionFlags::Sides | CollisionFlags::Below},
        {"steps onto a low box",
         {0, 0.1f, 2.5f},
         {4, 0.2f, 3},
         {},
         {0, kSkin, 0},
         {0, -0.05f, 0.25f},
         12,
         {0, 0.2f + kSkin, 3},
         CollisionFlags::Below},
        {"is stopped by a high box",
         {0, 0.5f, 2.5f},
         {4, 1, 3},
         {},
         {0, kSkin, 0},
         {0, -0.05f, 0.25f},
         12,
         {0, kSkin, 1 - 0.5f - kSkin},
         CollisionFlags::Sides | CollisionFlags::Below},
        {"is stopped by a box just above the step",
         {0, 0.25f, 2.5f},
         {4, 0.5f, 3},
         {},
         {0, kSkin, 0},
         {0, -0.05f, 0.25f},
         12,
         {0, kSkin, 1 - 0.5f - kSkin},
         CollisionFlags::Sides | CollisionFlags::Below},
        {"hits its head on a ceiling",
         {0, 3.5f, 0},
         {4, 1, 4},
         {},
         {0, kSkin, 0},
         {0, 0.5f, 0},
         4,
         {0, 3 - 2 - kSkin, 0},
         CollisionFlags::Above},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parent of everything in the case, so one DestroyImmediate clears it and no collider is
        // left to disturb the next case.
        GameObject* scene = GameObject::Create("scene");
        BoxCollider* floor = AddBox("floor", {0, -0.5f, 0}, {40, 1, 40});
        floor->transform()->SetParent(scene->transform());
        if (c.boxSize.x > 0)
            AddBox("box", c.boxCenter, c.boxSize, c.boxEuler)->transform()->SetParent(scene->transform());
        CharacterController* cc = AddRunner(c.start);
        cc->transform()->SetParent(scene->transform());
        cc->Move({0, -0.1f, 0}); // settle
        // Flags describe a single move, so only the last result is kept and compared with what the
        // controller stores.
        CollisionFlags last = CollisionFlags::None;
        for (int i = 0; i < c.frames; ++i)
            last = cc->Move(c.perFrame);
        Vector3 p = Feet(cc);
        EXPECT_NEAR(p.x, c.expect.x, kTol);
        EXPECT_NEAR(p.y, c.expect.y, kTol);
        EXPECT_NEAR(p.z, c.expect.z, kTol);
        EXPECT_EQ(last, c.seen);
        EXPECT_EQ(cc->collisionFlags(), last);
        EXPECT_EQ(cc->isGrounded(), HasFlag(last, CollisionFlags::Below));
        DestroyImmediate(scene);
    }
}

TEST_F(CharacterControllerTest, WalksUpGentleSlopesOnly) {
    struct Case {
        float degrees;
        bool climbs;
    };
    for (Case c : {Case{20, true}, Case{35, true}, Case{60, false}}) {
        SCOPED_TRACE(c.degrees);
        GameObject* scene = GameObject::Create("scene");
        AddBox("floor", {0, -0.5f, 0}, {40, 1, 40})->transform()->SetParent(scene->transform());
        // A plate rising towards +z whose lower edge lies on the floor at z = 1.
        float a = c.degrees * Mathf::Deg2Rad;
        // The plate is 8 long, so its centre lies 4 along the slope from the lower edge. At 20
        // degrees that is about 1.37 up and 3.76 forward.
        AddBox("ramp", {0, 4 * std::sin(a), 1 + 4 * std::cos(a)}, {4, 0.1f, 8}, {-c.degrees, 0, 0})
            ->transform()
            ->SetParent(scene->transform());
        CharacterController* cc = AddRunner({0, kSkin, 0});
        cc->transform()->SetParent(scene->transform());
        cc->Move({0, -0.1f, 0});
        // At most 30 * 0.25 = 7.5 forward, just short of the upper end of the 35 degree plate at z
        // = 1 + 8 * cos(35) = 7.55. More moves could walk off the top.
        for (int i = 0; i < 30; ++i)
            cc->Move({0, -0.05f, 0.25f});
        if (c.climbs) {
            EXPECT_GT(Feet(cc).y, 1.0f);
            EXPECT_TRUE(cc->isGrounded());
        } else {
            EXPECT_LT(Feet(cc).y, 0.5f);
            EXPECT_LT(Feet(cc).z, 1.0f);
        }
        DestroyImmediate(scene);
    }
}

TEST_F(CharacterControllerTest, ReportsEachSolidItTouchesToItsObject) {
    AddBox("floor", {0, -0.5f, 0}, {40, 1, 40});
    BoxCollider* wall = AddBox("wall", {2, 1, 0}, {1, 2, 40});
    AddBox("zone", {0.5f, 1, 0}, {1, 2, 1}, {}, true);
    CharacterController* cc = AddRunner({0, kSkin, 0});
    // A single move that crosses the trigger, reaches the wall and presses on the floor, so each
    // solid is expected once.
    cc->Move({1, -0.1f, 0});
    ASSERT_EQ(probe->hits.size(), 2u) << "the wall and the floor, not the trigger";
    const ControllerColliderHit* w = nullptr;
    // Found by collider, so the test does not depend on the order of the hits.
    for (auto& h : probe->hits)
        if (h.collider == wall) w = &h;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->controller, cc);
    EXPECT_EQ(w->gameObject, wall->gameObject());
    EXPECT_NEAR(w->normal.x, -1, 1e-3f);
    EXPECT_NEAR(w->point.x, 1.5f, 1e-3f);
    // Direction and length are those of the sideways part alone. The whole move (1, -0.1, 0) would
    // have a length of about 1.005 and an x direction of 0.995, both outside the tolerance.
    EXPECT_NEAR(w->moveDirection.x, 1, 1e-3f);
    EXPECT_NEAR(w->moveLength, 1, 1e-3f);
    EXPECT_NEAR(Feet(cc).x, 1.5f - 0.5f - kSkin, kTol);
}

TEST_F(CharacterControllerTest, IgnoredLayersAndTriggersDoNotBlock) {
    AddBox("floor", {0, -0.5f, 0}, {40, 1, 40});
    BoxCollider* wall = AddBox("wall", {2, 1, 0}, {1, 2, 40});
    AddBox("zone", {4, 1, 0}, {1, 2, 40}, {}, true);
    CharacterController* cc = AddRunner({0, kSkin, 0});
    wall->gameObject()->SetLayer(8);
    cc->gameObject()->SetLayer(9);
    Physics::IgnoreLayerCollision(8, 9);
    cc->Move({0, -0.1f, 0});
    for (int i = 0; i < 12; ++i)
        cc->Move({0.5f, -0.05f, 0});
    // All of 12 * 0.5 = 6 is covered, through the wall at 1.5 to 2.5 and the trigger at 3.5 to
    // 4.5.
    EXPECT_NEAR(Feet(cc).x, 6, kTol);

    // With the layers colliding again, the wall stops the runner at 0.92. Ignoring just this pair
    // then lets it go the full 3 further, to 3.92.
    Physics::IgnoreLayerCollision(8, 9, false);
    cc->transform()->SetPosition({0, kSkin, 0});
    cc->Move({3, -0.05f, 0});
    EXPECT_NEAR(Feet(cc).x, 1.5f - 0.5f - kSkin, kTol);
    Physics::IgnoreCollision(cc, wall);
    cc->Move({3, -0.05f, 0});
    EXPECT_NEAR(Feet(cc).x, 3.92f, kTol);
}

TEST_F(CharacterControllerTest, IsPushedOutOfWhatMovedIntoIt) {
    AddBox("floor", {0, -0.5f, 0}, {40, 1, 40});
    CharacterController* cc = AddRunner({0, kSkin, 0});
    cc->Move({0, -0.1f, 0});
    // The capsule reaches to z = 0.5, so the two overlap by 0.3 before the next move.
    BoxCollider* train = AddBox("train", {0, 1, 1.2f}, {4, 2, 2}); // front face at z = 0.2, inside the capsule
    // Has no sideways part, so any change in z comes from resolving the overlap. The feet must end
    // at z = 0.2 - 0.5 = -0.3 or further back, still on the floor.
    cc->Move({0, -0.05f, 0});
    EXPECT_LE(Feet(cc).z, 0.2f - 0.5f + 1e-3f);
    EXPECT_NEAR(Feet(cc).y, kSkin, kTol);
    (void)train;
}

TEST_F(CharacterControllerTest, VelocityGroundFlagAndInvalidMoves) {
    AddBox("floor", {0, -0.5f, 0}, {40, 1, 40});
    CharacterController* cc = AddRunner({0, 1, 0});
    // Gives the moves a frame time to divide by: 0.3 in 1/60 s is a velocity of 18.
    eng.Step(); // a frame of 1/60 s
    cc->Move({0, -0.5f, 0.3f});
    EXPECT_FALSE(cc->isGrounded());
    EXPECT_NEAR(cc->velocity().z, 0.3f * 60, 0.01f);
    EXPECT_NEAR(cc->velocity().y, -0.5f * 60, 0.01f);
    // Velocity comes from the distance really covered. The feet are at 0.5 and stop at 0.08, so it
    // is -0.42 * 60 = -25.2 and not -60.
    cc->Move({0, -1, 0});
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->velocity().y, -(0.5f - kSkin) * 60, 0.5f);

    Vector3 before = Feet(cc);
    // A move that is not a number is refused as a whole: no flags and no change of position. A
    // disabled controller answers the same way.
    EXPECT_EQ(cc->Move({NAN, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(Feet(cc), before);
    cc->SetEnabled(false);
    EXPECT_EQ(cc->Move({0, 0, 5}), CollisionFlags::None);
    EXPECT_EQ(Feet(cc), before);
    // A lower bound, because the counter may include earlier warnings.
    EXPECT_GE(Log::WarningCount(), 2);
}

TEST_F(CharacterControllerTest, SimpleMoveFallsUnderGravityAndWalks) {
    AddBox("floor", {0, -0.5f, 0}, {40, 1, 40});
    CharacterController* cc = AddRunner({0, 2, 0});
    Physics::gravity = {0, -20, 0};
    bool grounded = false;
    // Stops at the first landing. At 20 per second squared the fall of 1.92 takes about 0.44 s, or
    // 27 frames, so 60 is ample.
    for (int i = 0; i < 60 && !grounded; ++i) {
        eng.Step();
        grounded = cc->SimpleMove({0, 0, 3});
    }
    EXPECT_TRUE(grounded);
    EXPECT_NEAR(Feet(cc).y, kSkin, kTol);
    // Taken after landing, so only the one step on the ground is measured. SimpleMove takes a
    // speed, and 3 per second gives 3 / 60 = 0.05 in a frame.
    float z = Feet(cc).z;
    eng.Step();
    EXPECT_TRUE(cc->SimpleMove({0, 0, 3}));
    EXPECT_NEAR(Feet(cc).z - z, 3.0f / 60, 1e-3f);
}

} // namespace
