/*
 * Checks collider components through a live engine: the world bounds they report, when the physics
 * system counts them, and how their fields arrive from JSON and from copies. Each test builds
 * objects in the fixture's engine, changes them and reads the result, mostly without a step,
 * because registration and bounds have to be right at once. Expected bounds are either worked by
 * hand or taken from a shape built afresh out of the transform, which cannot be stale. Tests that
 * loop over cases destroy the top object of each case, so one engine serves them all.
 */
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

// The engine is a member, so every test gets its own, built before SetUp silences the console and
// destroyed after TearDown turns it on again. Tests must fetch the physics system from this
// engine.
class ColliderTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsole(false); }
    void TearDown() override { Log::SetConsole(true); }
    PhysicsSystem& sys() { return *eng.GetSystem<PhysicsSystem>(); }
    Engine eng;
};

// Compares per axis with a tolerance of 1e-4, since rotation and scale leave rounding errors; the
// axis number in the message tells which of x, y and z is off.
void ExpectBounds(const Bounds& b, Vector3 min, Vector3 max) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(b.min()[i], min[i], 1e-4f) << "axis " << i;
        EXPECT_NEAR(b.max()[i], max[i], 1e-4f) << "axis " << i;
    }
}

// Bounds here are written relative to the object, and the loop adds the world offset. Scale comes
// from the parent, so a collider that read only its own local scale would not pass.
TEST_F(ColliderTest, BoundsFollowPositionRotationAndLossyScale) {
    struct Case {
        const char* what;
        std::function<Collider*(GameObject*)> make;
        Vector3 parentScale, euler;
        Vector3 min, max;
    };
    const Case cases[] = {
        {"box with centre and parent scale",
         [](GameObject* g) {
             // Half the size is 0.5, 1, 1.5 and doubles to 1, 2, 3. The centre is scaled too, from
             // y = 1 to y = 2, so y runs from 0 to 4.
             auto* b = g->AddComponent<BoxCollider>();
             b->size = {1, 2, 3};
             b->center = {0, 1, 0};
             return b;
         },
         {2, 2, 2},
         {},
         {-1, 0, -3},
         {1, 4, 3}},
        {"box turned a quarter about y",
         [](GameObject* g) {
             // The quarter turn swaps the half extents of x and z: 0.5, 1, 1.5 becomes 1.5, 1,
             // 0.5.
             auto* b = g->AddComponent<BoxCollider>();
             b->size = {1, 2, 3};
             return b;
         },
         {1, 1, 1},
         {0, 90, 0},
         {-1.5f, -1, -0.5f},
         {1.5f, 1, 0.5f}},
        {"sphere takes the largest scale",
         [](GameObject* g) { return g->AddComponent<SphereCollider>(); },
         {1, 4, 2},
         {},
         {-2, -2, -2},
         {2, 2, 2}},
        {"capsule along z",
         [](GameObject* g) {
             // The height includes the round ends, so a height of 4 along z gives z from -2 to 2
             // and not 2 plus the radius. Across the axis only the radius of 0.5 counts.
             auto* c = g->AddComponent<CapsuleCollider>();
             c->direction = 2;
             c->height = 4;
             return c;
         },
         {1, 1, 1},
         {},
         {-0.5f, -0.5f, -2},
         {0.5f, 0.5f, 2}},
        {"capsule shorter than its width is a sphere",
         [](GameObject* g) {
             // A height of 0.5 is less than the width of 1, so the radius decides the extent along
             // the axis as well and the bounds stay a cube of side 1.
             auto* c = g->AddComponent<CapsuleCollider>();
             c->height = 0.5f;
             return c;
         },
         {1, 1, 1},
         {},
         {-0.5f, -0.5f, -0.5f},
         {0.5f, 0.5f, 0.5f}},
        {"controller stays upright and scales its radius by x and z",
         [](GameObject* g) { return g->AddComponent<CharacterController>(); },
         {2, 1, 1},
         {90, 0, 0},
         {-1, -1, -1},
         {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = GameObject::Create("parent");
        parent->transform()->SetLocalScale(c.parentScale);
        parent->transform()->SetPosition({10, 0, 0});
        GameObject* go = GameObject::Create("child", parent->transform());
        // The child stands exactly where its parent does, so the parent's scale cannot push it
        // away and the offset added to the expected bounds is a plain 10 along x.
        go->transform()->SetPosition({10, 0, 0});
        Collider* col = c.make(go);
        // The turn comes after the collider was added, so the bounds must follow a change made
        // after registration.
        go->transform()->SetRotation(Quaternion::Euler(c.euler));
        ExpectBounds(col->bounds(), c.min + Vector3{10, 0, 0}, c.max + Vector3{10, 0, 0});
        // Takes the child and its collider along, leaving nothing behind for the next case.
        DestroyImmediate(parent);
    }
}

// Follows the system's collider count through each way a collider can leave and return: its own
// flag, its object's active state and destruction.
TEST_F(ColliderTest, RegisteredOnlyWhileEnabledAndActive) {
    GameObject* go = GameObject::Create("crate");
    auto* b = go->AddComponent<BoxCollider>();
    // The count is right straight after AddComponent, with no step in between.
    EXPECT_EQ(sys().colliderCount(), 1u);
    b->SetEnabled(false);
    EXPECT_EQ(sys().colliderCount(), 0u);
    b->SetEnabled(true);
    go->SetActive(false);
    EXPECT_EQ(sys().colliderCount(), 0u);
    go->SetActive(true);
    EXPECT_EQ(sys().colliderCount(), 1u);
    // Destroy only marks the object; the collider is gone once the step has run, which is why the
    // count is read after it.
    Destroy(go);
    eng.Step();
    EXPECT_EQ(sys().colliderCount(), 0u);
}

TEST_F(ColliderTest, TemplatesBuildCollidersWithTheirFields) {
    for (const char* type : {"BoxCollider", "SphereCollider", "CapsuleCollider", "CharacterController"})
        EXPECT_TRUE(Registry::HasComponent(type)) << type;
    const char* json = R"({"name": "gate", "components": [
        {"type": "BoxCollider", "isTrigger": true, "center": [0, 1, 0], "size": [4, 2, 1]},
        {"type": "CapsuleCollider", "radius": 2, "height": 6, "direction": 0, "enabled": false},
        {"type": "CharacterController", "height": 8, "radius": 2, "stepOffset": 1, "skinWidth": 0.2,
         "slopeLimit": 30, "minMoveDistance": 0, "detectCollisions": false, "center": [0, 4, 0]}]})";
    // Taken before instantiating, so the comparison below sees only errors that building this
    // template logs, whatever was logged earlier.
    int errors = Log::ErrorCount();
    GameObject* go = Instantiate(Template(nlohmann::json::parse(json), "gate.json"));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(Log::ErrorCount(), errors);
    auto* box = go->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger);
    // Size 4, 2, 1 around a centre at y = 1 gives x from -2 to 2, y from 0 to 2 and z from -0.5 to
    // 0.5.
    ExpectBounds(box->bounds(), {-2, 0, -0.5f}, {2, 2, 0.5f});
    auto* cap = go->GetComponent<CapsuleCollider>();
    // A disabled component is still built and still found by GetComponent; it is only left out of
    // the collider count below.
    EXPECT_FALSE(cap->enabled());
    EXPECT_EQ(cap->direction, 0);
    auto* cc = go->GetComponent<CharacterController>();
    EXPECT_EQ(cc->height, 8);
    EXPECT_EQ(cc->stepOffset, 1);
    EXPECT_FALSE(cc->detectCollisions);
    EXPECT_EQ(sys().colliderCount(), 2u); // the box and the controller

    // A copy of the live tree carries the same fields.
    GameObject* copy = Instantiate(go, Vector3{0, 0, 30}, Quaternion::identity());
    // The copy is placed at z = 30, so the box's z range of -0.5 to 0.5 becomes 29.5 to 30.5 while
    // x and y stay.
    ExpectBounds(copy->GetComponent<BoxCollider>()->bounds(), {-2, 0, 29.5f}, {2, 2, 30.5f});
    EXPECT_EQ(copy->GetComponent<CharacterController>()->skinWidth, 0.2f);
}

// Bounds may be kept from an earlier read, so each case reads them once, makes one change and
// reads again. The second read is compared with a shape built from scratch, so no case needs
// numbers of its own.
TEST_F(ColliderTest, BoundsReadEarlierFollowEveryLaterChange) {
    struct Rig {
        GameObject *root, *parent, *other, *go;
        BoxCollider* box;
        SphereCollider* ball;
        CapsuleCollider* capsule;
    };
    struct Case {
        const char* what;
        std::function<void(Rig&)> change;
    };
    const Case cases[] = {
        {"moved",
         [](Rig& r) {
             r.go->transform()->SetPosition({1, 2, 3});
         }},
        {"turned",
         [](Rig& r) {
             r.go->transform()->SetLocalEulerAngles({0, 30, 0});
         }},
        {"parent moved",
         [](Rig& r) {
             r.parent->transform()->SetLocalPosition({0, 0, 7});
         }},
        {"parent turned",
         [](Rig& r) {
             r.parent->transform()->SetLocalEulerAngles({0, 0, 45});
         }},
        {"root scaled",
         [](Rig& r) {
             r.root->transform()->SetLocalScale({1, 3, 1});
         }},
        {"moved to another parent", [](Rig& r) { r.go->transform()->SetParent(r.other->transform(), false); }},
        {"size",
         [](Rig& r) {
             // Assigns through the component's field while the box is registered; the assignment
             // alone must make the earlier bounds outdated.
             r.box->size = Vector3{4, 1, 9};
         }},
        {"size grown", [](Rig& r) { r.box->size *= 2.0f; }},
        {"centre",
         [](Rig& r) {
             r.box->center = Vector3{0, 5, 0};
         }},
        {"radius", [](Rig& r) { r.ball->radius = 3; }},
        {"direction", [](Rig& r) { r.capsule->direction = 0; }},
        {"size while disabled",
         [](Rig& r) {
             // The field changes while the collider is switched off and is not switched on again,
             // so bounds must be current even for a collider the system does not count.
             r.box->SetEnabled(false);
             r.box->size = Vector3{6, 6, 6};
         }},
        {"size while inactive",
         [](Rig& r) {
             r.go->SetActive(false);
             r.box->size = Vector3{6, 6, 6};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        r.root = GameObject::Create("root");
        r.root->transform()->SetPosition({10, 0, 0});
        r.parent = GameObject::Create("parent", r.root->transform());
        r.other = GameObject::Create("other", r.root->transform());
        // Twenty units from the first parent, so that a change of parent that keeps the local
        // place visibly moves the bounds.
        r.other->transform()->SetLocalPosition({0, 0, -20});
        r.go = GameObject::Create("crate", r.parent->transform());
        r.box = r.go->AddComponent<BoxCollider>();
        r.box->size = Vector3{1, 2, 3};
        r.ball = r.go->AddComponent<SphereCollider>();
        r.capsule = r.go->AddComponent<CapsuleCollider>();
        r.capsule->height = 6;
        const Collider* colliders[] = {r.box, r.ball, r.capsule};
        // This first read is what gives a stale result the chance to exist; without it the cases
        // would prove nothing.
        for (const Collider* col : colliders)
            (void)col->bounds();
        c.change(r);
        for (const Collider* col : colliders) {
            // Built directly from the current pose and fields, so it serves as the reference for
            // what bounds() should return.
            geom::Shape s;
            col->BuildShape(geom::WorldPose(col->transform()), s);
            ExpectBounds(col->bounds(), s.min, s.max);
        }
        DestroyImmediate(r.root);
    }
}

} // namespace
