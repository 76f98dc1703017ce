/*
 * Checks the physics queries against small scenes whose answers can be worked out by hand:
 * raycasts, sphere casts, overlap tests, transform syncing and the layer collision settings.
 * Scenes are built in two steps: a collider is added on an inactive object, given its shape, then
 * switched on. Many checks are tables of cases, each run under a trace label so that a failure
 * names its row. The queries are static calls on Physics, and some tests also set its global flags
 * part way through, so the order of statements inside a test matters.
 */
#include "engine/physics/Physics.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace engine;

namespace {

class PhysicsTest : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so eng already exists when the console is
    // silenced here and is destroyed only after TearDown has turned it back on.
    void SetUp() override { Log::SetConsole(false); }
    void TearDown() override { Log::SetConsole(true); }

    // The object is made inactive before the component is added and is returned that way, so the
    // caller can still set size, radius or rotation. Nothing is expected to hit it until On
    // activates its object.
    template <class C> C* Add(const char* name, Vector3 pos, int layer = 0, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        go->SetLayer(layer);
        go->transform()->SetPosition(pos);
        C* c = go->AddComponent<C>();
        c->isTrigger = trigger;
        return c;
    }
    static void On(Collider* c) { c->gameObject()->SetActive(true); }

    // A null collider reads as "-", the same mark the case table uses for a miss, so hits and
    // misses compare alike.
    static std::string NameOf(const RaycastHit& h) { return h.collider ? h.collider->name() : "-"; }

    Engine eng;
};

TEST_F(PhysicsTest, RaysHitTheNearestColliderTheMaskAndTriggerRulesLetThrough) {
    // Along +z from the origin the near faces lie at 2.5 for fog, 4.9 for glass (5 - 0.1) and 9.5
    // for wall. Each filter that drops one collider therefore exposes the next, and the name that
    // comes back tells which rule was applied.
    auto* wall = Add<BoxCollider>("wall", {0, 0, 10});
    wall->size = {4, 4, 1};
    auto* glass = Add<BoxCollider>("glass", {0, 0, 5}, 0, true);
    glass->size = {4, 4, 0.2f};
    auto* fog = Add<BoxCollider>("fog", {0, 0, 3}, 2); // the "Ignore Raycast" layer
    fog->size = {4, 4, 1};
    auto* post = Add<CapsuleCollider>("post", {0, 0, -6}, 8);
    post->radius = 0.5f;
    auto* ball = Add<SphereCollider>("ball", {5, 0, 0});
    ball->radius = 1;
    // The casts give the braced list a single element type; three different pointer types would
    // not deduce.
    for (Collider* c : {(Collider*)wall, (Collider*)glass, (Collider*)fog, (Collider*)post, (Collider*)ball})
        On(c);

    constexpr auto Use = QueryTriggerInteraction::UseGlobal;
    constexpr auto NoTriggers = QueryTriggerInteraction::Ignore;
    struct Case {
        const char* what;
        Vector3 origin, dir;
        float maxDistance;
        uint32_t mask;
        QueryTriggerInteraction triggers;
        const char* expect; // "-" for a miss
        float distance;
        Vector3 normal;
    };
    // Some rows check more than their label says. The direction {0, 0, 2} with a limit of 4 must
    // miss glass at 4.9, so the limit is a distance and not a multiple of the vector's length. The
    // row starting inside the wall skips triggers and keeps only layer 0, leaving the wall as the
    // sole candidate. The ball is met at height 0.5, where its surface is sqrt(1 - 0.25) before
    // its centre.
    const Case cases[] = {
        {"trigger counts by default",
         {0, 0, 0},
         {0, 0, 1},
         Mathf::Infinity,
         Physics::DefaultRaycastLayers,
         Use,
         "glass",
         4.9f,
         {0, 0, -1}},
        {"trigger skipped on request",
         {0, 0, 0},
         {0, 0, 1},
         Mathf::Infinity,
         Physics::DefaultRaycastLayers,
         NoTriggers,
         "wall",
         9.5f,
         {0, 0, -1}},
        {"default layers skip Ignore Raycast",
         {0, 0, 0},
         {0, 0, 2},
         4.0f,
         Physics::DefaultRaycastLayers,
         Use,
         "-",
         0,
         {}},
        {"all layers include it", {0, 0, 0}, {0, 0, 1}, 4.0f, Physics::AllLayers, Use, "fog", 2.5f, {0, 0, -1}},
        {"too short", {0, 0, 0}, {0, 0, 1}, 4.8f, Physics::DefaultRaycastLayers, Use, "-", 0, {}},
        {"mask without the wall's layer", {0, 0, 0}, {0, 0, 1}, Mathf::Infinity, 1u << 8, Use, "-", 0, {}},
        {"capsule on its layer", {0, 0, 0}, {0, 0, -1}, Mathf::Infinity, 1u << 8, Use, "post", 5.5f, {0, 0, 1}},
        {"sphere from the side",
         {0, 0.5f, 0},
         {1, 0, 0},
         10,
         Physics::AllLayers,
         Use,
         "ball",
         5 - std::sqrt(0.75f),
         {-std::sqrt(0.75f), 0.5f, 0}},
        {"pointing away", {0, 0, 20}, {0, 0, 1}, Mathf::Infinity, Physics::AllLayers, Use, "-", 0, {}},
        {"starting inside the wall", {0, 0, 10}, {0, 0, -1}, Mathf::Infinity, 1u << 0, NoTriggers, "-", 0, {}},
        {"starting inside the ball", {5, 0, 0}, {0, 1, 0}, Mathf::Infinity, Physics::AllLayers, Use, "-", 0, {}},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, Mathf::Infinity, Physics::AllLayers, Use, "-", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop so that a miss is compared using an empty hit, not the collider
        // left by an earlier row.
        RaycastHit hit;
        bool got = Physics::Raycast(c.origin, c.dir, hit, c.maxDistance, c.mask, c.triggers);
        EXPECT_EQ(got, std::string(c.expect) != "-");
        // The overload without a hit result must agree with the full one on every row.
        EXPECT_EQ(got, Physics::Raycast(c.origin, c.dir, c.maxDistance, c.mask, c.triggers));
        EXPECT_EQ(NameOf(hit), c.expect);
        if (!got) continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        EXPECT_NEAR((hit.normal - c.normal).magnitude(), 0, 1e-3f);
        // The expected point uses the normalized direction, as distance is measured in world units
        // even for a direction that isn't unit length.
        EXPECT_NEAR((hit.point - (c.origin + c.dir.normalized() * c.distance)).magnitude(), 0, 1e-3f);
        EXPECT_EQ(hit.transform, hit.collider->transform());
    }

    // With the global flag off, a call that passes no trigger argument goes through glass; fog
    // stays excluded by the default layers, so wall is next.
    Physics::queriesHitTriggers = false;
    RaycastHit hit;
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(NameOf(hit), "wall");

    // Collide overrides the flag just cleared, so glass is back. The results must come sorted by
    // distance: from z = -20 they are 13.5, 22.5, 24.9 and 29.5. The ball at x = 5 is off the
    // line.
    auto all = Physics::RaycastAll({0, 0, -20}, {0, 0, 1}, Mathf::Infinity, Physics::AllLayers,
                                   QueryTriggerInteraction::Collide);
    std::vector<std::string> names;
    for (auto& h : all)
        names.push_back(NameOf(h));
    EXPECT_EQ(names, (std::vector<std::string>{"post", "fog", "glass", "wall"}));
}

TEST_F(PhysicsTest, RaysFindCollidersAnywhereAlongALongTrack) {
    // Far apart along z, one of them longer than the broad phase's slabs, one beyond them.
    const float zs[] = {-2500, -17, 0, 15.99f, 16, 900, 3100, 4.0e6f};
    for (float z : zs) {
        auto* b = Add<BoxCollider>("block", {0, 0, z});
        b->size = {2, 1, 2};
        On(b);
    }
    auto* ground = Add<BoxCollider>("ground", {0, -5, 1500});
    ground->size = {10, 1, 6000};
    On(ground);
    for (float z : zs) {
        SCOPED_TRACE(z);
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({0, 10, z}, {0, -1, 0}, hit));
        EXPECT_EQ(hit.collider->name(), "block");
        // Block tops are at y = 0.5, hence 9.5 from y = 10. Near z = 4.0e6 neighbouring floats are
        // 0.25 apart, so the tolerance is widened there.
        EXPECT_NEAR(hit.distance, 9.5f, z > 1e6f ? 0.5f : 1e-3f);
    }
    RaycastHit hit;
    // x = 3 is outside the blocks, which end at x = 1, but over the ground, which spans z from
    // -1500 to 4500.
    ASSERT_TRUE(Physics::Raycast({3, 10, -1000}, {0, -1, 0}, hit));
    EXPECT_EQ(hit.collider->name(), "ground");
    // Along the track: the nearest block ahead, however far.
    ASSERT_TRUE(Physics::Raycast({0, 0, 20}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.point.z, 899, 1e-2f);
    // Blocks at 15.99 and 16 overlap; coming from z = 20 the face at 16 + 1 is the first one met.
    ASSERT_TRUE(Physics::Raycast({0, 0, 20}, {0, 0, -1}, hit));
    EXPECT_NEAR(hit.point.z, 17, 1e-2f);
}

TEST_F(PhysicsTest, QueriesSeeMovedCollidersAfterTheStepOrASync) {
    auto* b = Add<BoxCollider>("crate", {0, 0, 0});
    On(b);
    b->transform()->SetPosition({0, 0, 50});
    // Moving a transform alone doesn't change what queries see. The three ways to bring them up to
    // date follow in turn: an explicit sync, an engine step and the automatic flag, which must
    // stay off until the first two are checked.
    EXPECT_FALSE(Physics::Raycast({0, 5, 50}, {0, -1, 0})) << "not yet synced";
    Physics::SyncTransforms();
    EXPECT_TRUE(Physics::Raycast({0, 5, 50}, {0, -1, 0}));
    b->transform()->SetPosition({0, 0, 80});
    eng.Step();
    EXPECT_TRUE(Physics::Raycast({0, 5, 80}, {0, -1, 0}));
    Physics::autoSyncTransforms = true;
    b->transform()->SetPosition({0, 0, 90});
    EXPECT_TRUE(Physics::Raycast({0, 5, 90}, {0, -1, 0}));
    // Disabling the collider takes it out of queries even though its object stays active.
    b->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 5, 90}, {0, -1, 0}));
}

TEST_F(PhysicsTest, SphereCastsAndOverlaps) {
    auto* crate = Add<BoxCollider>("crate", {0, 0, 10});
    crate->size = {2, 2, 2};
    auto* turned = Add<BoxCollider>("turned", {10, 0, 0});
    turned->size = {2, 2, 2};
    turned->transform()->SetRotation(Quaternion::Euler(0, 45, 0)); // corners now reach x = 10 +- 1.414
    auto* coin = Add<SphereCollider>("coin", {0, 0, 20}, 0, true);
    for (Collider* c : {(Collider*)crate, (Collider*)turned, (Collider*)coin})
        On(c);

    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({1.5f, 0, 0}, 1, {0, 0, 1}, hit));
    EXPECT_EQ(hit.collider, crate);
    // The ball's edge meets the crate's edge x = 1, z = 9: its centre is then sqrt(1 - 0.25) before it.
    EXPECT_NEAR(hit.distance, 9 - std::sqrt(0.75f), 1e-3f);
    EXPECT_NEAR(hit.point.x, 1, 1e-3f);
    EXPECT_NEAR(hit.point.z, 9, 1e-3f);
    // At x = 3.1 the ball reaches down to 2.1 and up to 4.1, between the crate's side at 1 and the
    // turned crate's corner at about 8.586.
    EXPECT_FALSE(Physics::SphereCast({3.1f, 0, 0}, 1, {0, 0, 1}, hit, Mathf::Infinity, Physics::AllLayers,
                                     QueryTriggerInteraction::Ignore));
    EXPECT_FALSE(
        Physics::SphereCast({0, 0, 10}, 0.5f, {0, 0, 1}, hit, 5, Physics::AllLayers, QueryTriggerInteraction::Ignore))
        << "what it starts in is not reported";

    struct Case {
        Vector3 at;
        float radius;
        const char* expect; // "" when nothing
    };
    // The turned crate's faces are 1 from its centre. The point {11.3, 0, 1.1} is inside its
    // bounds but (1.3 + 1.1) / sqrt(2) = 1.697 out along the face normal, so a radius of 0.2 falls
    // short.
    const Case cases[] = {
        {{0, 0, 11.9f}, 1, "crate"},     {{0, 0, 12.1f}, 1, ""},        {{11.3f, 0, 1.1f}, 0.2f, ""},
        {{11.3f, 0, 0}, 0.2f, "turned"}, {{0, 0, 20.5f}, 0.1f, "coin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.z);
        auto found = Physics::OverlapSphere(c.at, c.radius);
        std::string got = found.empty() ? "" : found[0]->name();
        EXPECT_EQ(got, c.expect);
        EXPECT_EQ(Physics::CheckSphere(c.at, c.radius), !found.empty());
    }
    EXPECT_TRUE(
        Physics::OverlapSphere({0, 0, 20.5f}, 0.1f, Physics::AllLayers, QueryTriggerInteraction::Ignore).empty());
    // Small boxes beside the turned crate's face, square to it or not, are inside its bounds but do not touch it.
    EXPECT_EQ(Physics::OverlapBox({11.2f, 0, 1.2f}, {0.3f, 0.3f, 0.3f}).size(), 0u);
    EXPECT_EQ(Physics::OverlapBox({11.2f, 0, 1.2f}, {0.3f, 0.3f, 0.3f}, Quaternion::Euler(0, 45, 0)).size(), 0u);
    EXPECT_EQ(Physics::OverlapBox({0, 0, 0}, {0.5f, 0.5f, 12}).size(), 1u);

    // Boxes that hold all of the turned crate's bounds, or only the empty corners of them; a plank along one of
    // its faces, just off it, holds the bounds too without touching it.
    struct BoxCase {
        const char* what;
        Vector3 center, half;
        size_t found;
        Quaternion turn = Quaternion::identity();
    };
    // The plank rows differ only in how far out they sit: 0.849 * sqrt(2) is about 1.2, leaving
    // the inner side at 1.1, clear of the face at 1, while 0.707 * sqrt(2) is about 1 and puts it
    // at 0.9, touching. The row with three results also takes in the turned crate, at x = 10.
    const BoxCase boxes[] = {
        {"all of its bounds", {10, 0, 0}, {1.5f, 1.5f, 1.5f}, 1},
        {"all of its bounds, edge to edge", {10, 0, 0}, {1.4143f, 1, 1.4143f}, 1},
        {"the low corner", {8.5f, 0, -1.5f}, {0.5f, 2, 0.5f}, 0},
        {"the high corner", {11.5f, 0, 1.5f}, {0.5f, 2, 0.5f}, 0},
        {"the crate and the coin", {5, 0, 10}, {7, 1.5f, 11}, 3},
        {"a plank off its face", {10.849f, 0, 0.849f}, {4, 2, 0.1f}, 0, Quaternion::Euler(0, 45, 0)},
        {"the plank on its face", {10.707f, 0, 0.707f}, {4, 2, 0.1f}, 1, Quaternion::Euler(0, 45, 0)},
    };
    for (const BoxCase& c : boxes)
        EXPECT_EQ(Physics::OverlapBox(c.center, c.half, c.turn).size(), c.found) << c.what;
}

TEST_F(PhysicsTest, BadLayersAndCollidersAreRefusedWithAMessage) {
    // Counts are compared with these starting values, so messages logged earlier don't matter.
    int errors = Log::ErrorCount(), warnings = Log::WarningCount();
    Physics::IgnoreLayerCollision(-1, 3);
    // Layers run from 0 to 31, the bits of the mask, so 32 is the first one too high. Each refused
    // call logs exactly one error.
    Physics::IgnoreLayerCollision(3, 32);
    EXPECT_EQ(Log::ErrorCount(), errors + 2);
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 32));
    Physics::IgnoreCollision(nullptr, nullptr);
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    EXPECT_EQ(Physics::GetLayerCollisionMask(5), Physics::AllLayers);
    Physics::IgnoreLayerCollision(5, 6);
    // Ignoring the pair clears only bit 6 in layer 5's mask, which started with every layer set.
    EXPECT_EQ(Physics::GetLayerCollisionMask(5), Physics::AllLayers & ~(1u << 6));
}

} // namespace
