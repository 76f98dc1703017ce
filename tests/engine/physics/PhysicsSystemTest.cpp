/*
 * Drives the physics system through whole engine steps and reads what it reports: trigger
 * callbacks written to a shared log, contact counts and the results of box queries. Most tests
 * place a trigger and a solid, change one thing, step and compare the log, because a contact
 * normally begins or ends at a step and an exit may come at once when a collider is switched off.
 * The later tests pit the incremental contact search and the look-ahead queries against slower
 * references, namely exhaustive testing, a full box query and a test of every pair. Those need
 * identical random draws and identical order on both sides.
 */
#include "engine/physics/PhysicsSystem.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Geometry.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace engine;

namespace {

// Shared by all probes, so it also keeps the order of calls between objects. Tests clear it before
// each stretch they want to judge, and the fixture clears it before each test.
std::vector<std::string> g_log;
using Calls = std::vector<std::string>;

// Records trigger callbacks as "<id>.enter:<other object>" and fails on any call after its destruction.
struct Probe : Behaviour {
    // Set by the test and separate from the object's name: a line starts with the listener's id
    // and ends with the name of the object it met.
    std::string id;
    bool destroyed = false;
    std::function<void(Probe&, Collider&)> onEnter;
    void OnTriggerEnter(Collider& other) override {
        if (destroyed) ADD_FAILURE() << id << " was called after its destruction";
        g_log.push_back(id + ".enter:" + other.gameObject()->name());
        // Runs after the entry is written, so anything the hook sets off, such as an exit, appears
        // later in the log.
        if (onEnter) onEnter(*this, other);
    }
    void OnTriggerExit(Collider& other) override {
        if (destroyed) ADD_FAILURE() << id << " was called after its destruction";
        g_log.push_back(id + ".exit:" + other.gameObject()->name());
    }
    void OnDestroy() override { destroyed = true; }
};

// Plain pointers that own nothing. Once the object is destroyed they must not be used; the random
// track below clears go to mark such an entry.
struct Body {
    GameObject* go;
    Collider* col;
    Probe* probe;
};

// Built inactive and then switched on, as templates are, so the collider registers with its final shape.
template <class C>
Body Make(const std::string& name, Vector3 pos, bool trigger, std::function<void(C&)> shape,
          Transform* parent = nullptr) {
    GameObject* go = GameObject::Create(name, parent);
    go->SetActive(false);
    go->transform()->SetPosition(pos);
    C* c = go->AddComponent<C>();
    c->isTrigger = trigger;
    if (shape) shape(*c);
    // The probe sits on the collider's own object, so it hears the callbacks of each collider
    // there, not just of the one made here.
    Probe* p = go->AddComponent<Probe>();
    p->id = name;
    go->SetActive(true);
    return {go, c, p};
}

Body Box(const std::string& name, Vector3 pos, Vector3 size, bool trigger, Transform* parent = nullptr) {
    return Make<BoxCollider>(
        name, pos, trigger, [size](BoxCollider& b) { b.size = size; }, parent);
}

Body Ball(const std::string& name, Vector3 pos, float radius, bool trigger, Transform* parent = nullptr) {
    return Make<SphereCollider>(
        name, pos, trigger, [radius](SphereCollider& s) { s.radius = radius; }, parent);
}

// Counts whole entries that match exactly, for tests in which order or other entries do not
// matter.
int Count(const std::string& entry) {
    return static_cast<int>(std::count(g_log.begin(), g_log.end(), entry));
}

// Holds only the log handling. Tests that need a fresh engine per case derive from this and make
// their own; the others use the fixture below, which has one engine for the whole test.
class PhysicsSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_log.clear();
        Log::SetConsole(false);
    }
    void TearDown() override { Log::SetConsole(true); }
};

class WithEngine : public PhysicsSystemTest {
protected:
    Engine eng;
    PhysicsSystem& sys() { return *eng.GetSystem<PhysicsSystem>(); }
};

TEST_F(WithEngine, EnterAndExitFollowMovementOncePerPair) {
    Box("zone", {0, 0, 0}, {2, 2, 2}, true);
    Body ball = Ball("ball", {0, 0, 5}, 0.5f, false);
    eng.Step();
    EXPECT_TRUE(g_log.empty());

    ball.go->transform()->SetPosition({0, 0, 1.3f}); // reaches 0.2 into the box
    eng.Step();
    // The trigger's side is expected first. That does not follow from the order of creation: the
    // mine further down is made after the ball and is still heard first.
    EXPECT_EQ(g_log, (Calls{"zone.enter:ball", "ball.enter:zone"}));
    g_log.clear();
    eng.Step();
    // Moves while remaining inside, so a contact that was tested again must be recognised as the
    // same one and not as an exit and a new enter.
    ball.go->transform()->SetPosition({0, 0.5f, 1.2f});
    eng.Step();
    EXPECT_TRUE(g_log.empty()) << "staying inside reports nothing";

    // The ball now ends at z = 1.1, clear of the box, which ends at 1.
    ball.go->transform()->SetPosition({0, 0, 1.6f});
    eng.Step();
    EXPECT_EQ(g_log, (Calls{"zone.exit:ball", "ball.exit:zone"}));
    EXPECT_EQ(sys().contactCount(), 0u);
}

TEST_F(WithEngine, ContactsUseThePositionsAtTheEndOfTheLastFrame) {
    struct Mover : Behaviour {
        Transform* target = nullptr;
        // Runs after the contacts of the same step have been worked out, so the move shows up one
        // step late.
        void Update() override { target->SetPosition({0, 0, 0}); }
    };
    Body zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
    Body ball = Ball("ball", {0, 0, 10}, 0.5f, false);
    auto* m = zone.go->AddComponent<Mover>();
    m->target = ball.go->transform();
    // Contacts are worked out with the ball still at z = 10.
    eng.Step(); // the ball is moved in this frame's Update
    EXPECT_TRUE(g_log.empty());
    eng.Step();
    EXPECT_EQ(g_log, (Calls{"zone.enter:ball", "ball.enter:zone"}));
}

TEST_F(PhysicsSystemTest, AnEndedOverlapGivesExactlyOneExitWhateverEndedIt) {
    struct Case {
        const char* name;
        std::function<void(Body& zone, Body& ball, GameObject* holder)> end;
        // Whether the probe on that side is still there to hear the exit. Destroying only the
        // ball's collider leaves its probe alive, so that case expects an exit on both sides.
        bool zoneSurvives, ballSurvives;
    };
    const Case cases[] = {
        {"ball moves away",
         [](Body&, Body& b, GameObject*) {
             b.go->transform()->SetPosition({0, 0, 50});
         },
         true, true},
        {"ball collider disabled", [](Body&, Body& b, GameObject*) { b.col->SetEnabled(false); }, true, true},
        {"ball object deactivated", [](Body&, Body& b, GameObject*) { b.go->SetActive(false); }, true, true},
        {"ball's parent deactivated", [](Body&, Body&, GameObject* h) { h->SetActive(false); }, true, true},
        {"ball destroyed at the end of the frame", [](Body&, Body& b, GameObject*) { Destroy(b.go); }, true, false},
        {"ball destroyed now", [](Body&, Body& b, GameObject*) { DestroyImmediate(b.go); }, true, false},
        {"ball's parent destroyed now", [](Body&, Body&, GameObject* h) { DestroyImmediate(h); }, true, false},
        {"ball collider destroyed", [](Body&, Body& b, GameObject*) { DestroyImmediate(b.col); }, true, true},
        {"zone collider disabled", [](Body& z, Body&, GameObject*) { z.col->SetEnabled(false); }, true, true},
        {"zone destroyed now", [](Body& z, Body&, GameObject*) { DestroyImmediate(z.go); }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        // A new engine for each case, since the cases leave behind destroyed or disabled objects
        // of different kinds.
        Engine eng;
        Body zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
        GameObject* holder = GameObject::Create("holder");
        Body ball = Ball("ball", {0, 0, 0.5f}, 0.5f, false, holder->transform());
        eng.Step();
        // Without a contact to begin with, the exit counts below would say nothing, so the case
        // stops here.
        ASSERT_EQ(Count("zone.enter:ball"), 1);
        g_log.clear();
        c.end(zone, ball, holder);
        // The exit may come at once or at the next step, depending on the case. The second step
        // shows that it is not sent again.
        eng.Step();
        eng.Step();
        // The side that lives on hears of the end exactly once; a destroyed side hears nothing after OnDestroy.
        if (c.zoneSurvives) {
            EXPECT_EQ(Count("zone.exit:ball"), 1);
        }
        if (c.ballSurvives) {
            EXPECT_EQ(Count("ball.exit:zone"), 1);
        }
        EXPECT_EQ(Count("zone.enter:ball") + Count("ball.enter:zone"), 0);
        EXPECT_EQ(eng.GetSystem<PhysicsSystem>()->contactCount(), 0u);
    }
}

TEST_F(WithEngine, ExitOnDisableComesAtOnceAndReenablingEntersAgain) {
    Box("zone", {0, 0, 0}, {2, 2, 2}, true);
    Body ball = Ball("ball", {0, 0, 0}, 0.5f, false);
    eng.Step();
    g_log.clear();
    // No step follows before the log is read, so the exits must come from within this call. The
    // ball's own probe hears its exit although its object is being switched off.
    ball.go->SetActive(false);
    EXPECT_EQ(g_log, (Calls{"zone.exit:ball", "ball.exit:zone"}));
    g_log.clear();
    ball.go->SetActive(true);
    EXPECT_TRUE(g_log.empty()) << "a new contact waits for the next step";
    eng.Step();
    EXPECT_EQ(g_log, (Calls{"zone.enter:ball", "ball.enter:zone"}));
}

TEST_F(WithEngine, CallbacksMayDisableOrDestroyCollidersWhileContactsAreDelivered) {
    // The zone switches itself off when entered, as a one-shot volume does.
    Body zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
    Body ball = Ball("ball", {0, 0, 0}, 0.5f, false);
    // Switches the collider off in the middle of delivery. The partner must still get its enter
    // before either side hears an exit.
    zone.probe->onEnter = [](Probe& p, Collider&) { p.GetComponent<BoxCollider>()->SetEnabled(false); };
    eng.Step();
    EXPECT_EQ(g_log, (Calls{"zone.enter:ball", "ball.enter:zone", "zone.exit:ball", "ball.exit:zone"}));
    g_log.clear();
    eng.Step();
    EXPECT_TRUE(g_log.empty());

    // The ball destroys the mine it touches; the mine's destroyed components hear nothing more.
    Box("mine", {0, 0, 0}, {2, 2, 2}, true);
    // The mine goes away while its enter is being delivered, so the expected log has an exit for
    // the ball and none for the mine.
    ball.probe->onEnter = [](Probe&, Collider& other) { DestroyImmediate(other.gameObject()); };
    eng.Step();
    // The zone of the first part is still in place but switched off, so it adds no entries here.
    EXPECT_EQ(g_log, (Calls{"mine.enter:ball", "ball.enter:mine", "ball.exit:mine"}));
    EXPECT_EQ(sys().contactCount(), 0u);
}

TEST_F(WithEngine, ATriggerMovedByItsParentFollowsIt) {
    GameObject* carrier = GameObject::Create("carrier");
    Body zone = Box("zone", {0, 0, 0}, {1, 1, 1}, true, carrier->transform());
    Box("post", {0, 0, 10}, {1, 1, 1}, false);
    eng.Step();
    EXPECT_TRUE(g_log.empty());
    // Only the parent is moved; the system has to learn that the child's world shape changed with
    // it.
    carrier->transform()->SetPosition({0, 0, 10});
    eng.Step();
    EXPECT_EQ(g_log, (Calls{"zone.enter:post", "post.enter:zone"}));

    // Scale and rotation of the parent reach the child's shape too.
    carrier->transform()->SetPosition({0, 0, 7});
    eng.Step();
    EXPECT_EQ(Count("zone.exit:post"), 1);
    carrier->transform()->SetLocalScale({1, 1, 6}); // the zone now reaches from z = 4 to 10
    eng.Step();
    EXPECT_EQ(Count("zone.enter:post"), 2);
    Bounds b = zone.col->bounds();
    EXPECT_NEAR(b.size().z, 6.0f, 1e-4f);
    // The long side turns from z to x, so the zone again covers only z from 6.5 to 7.5 and lets go
    // of the post.
    carrier->transform()->SetRotation(Quaternion::Euler(0, 90, 0)); // now it lies across x
    eng.Step();
    EXPECT_EQ(Count("zone.exit:post"), 2);
}

// The ball's object carries a sphere (ball.col) and a small box; a case's set-up may add one more collider.
struct ShapeScene {
    Body& zone;
    Body& ball;
    GameObject& top;
    GameObject& middle;
    // Null until a case's set-up fills it.
    Collider* extra = nullptr;
    // The cast relies on the scene's ball being made by Ball, which puts a sphere there.
    SphereCollider& sphere() { return *static_cast<SphereCollider*>(ball.col); }
    // An unchecked cast: C must be the type that the case's set-up stored in extra.
    template <class C> C& added() { return *static_cast<C*>(extra); }
};

// Bounds as a fresh build from the transform gives them, to the bit (they may come from the shape last built).
void ExpectCurrentBounds(const GameObject& go) {
    for (Collider* c : go.GetComponents<Collider>()) {
        geom::Shape fresh;
        c->BuildShape(geom::WorldPose(c->transform()), fresh);
        const Bounds b = c->bounds();
        // Compared exactly and not within a tolerance, so the centre and extents have to be worked
        // out from the same minimum and maximum.
        EXPECT_EQ(b.center, (fresh.min + fresh.max) * 0.5f) << go.name();
        EXPECT_EQ(b.extents, (fresh.max - fresh.min) * 0.5f) << go.name();
    }
}

// A step reads only the colliders whose transforms told of a change (placement, parents, layer) or whose shape fields
// were assigned; every way of changing what a collider's shape or contacts are made from must still reach the next
// step, and the colliders' bounds at once. Each case starts with the ball away from the zone (or kept from it by a
// layer, a flag or a shape) and its change brings the two together.
TEST_F(WithEngine, EveryChangeToWhatAShapeIsMadeOfReachesTheNextStep) {
    using Scene = ShapeScene;
    using Change = std::function<void(Scene&)>;
    struct Case {
        const char* name;
        Change change;
        // Two when the whole object moves or the filter is lifted, since sphere and small box both
        // arrive, and one when only a single collider's field changes. Both log under the object's
        // name, so a count of the entries is enough.
        int enters; // colliders of the ball's object that the zone then meets
        Change setUp = {};
    };
    // Shrinks an added collider to 0.1 around the ball's centre, so it cannot reach the zone
    // before the case's change.
    auto small = [](auto& c) { c.radius = 0.1f, c.height = 0.2f; };
    auto capsule = [small](Scene& s) {
        small(*static_cast<CapsuleCollider*>(s.extra = s.ball.go->AddComponent<CapsuleCollider>()));
    };
    auto controller = [small](Scene& s) {
        small(*static_cast<CharacterController*>(s.extra = s.ball.go->AddComponent<CharacterController>()));
    };
    auto atZone = [](Scene& s) { s.ball.go->transform()->SetPosition({0, 0, 0}); };
    const std::vector<Case> cases = {
        {"moved itself",
         [](Scene& s) {
             s.ball.go->transform()->SetPosition({0, 0, 0});
         },
         2},
        {"grandparent moved",
         [](Scene& s) {
             // The ball sits at z = 10 below this object, so moving the top by -10 brings it to
             // the zone's centre.
             s.top.transform()->SetPosition({0, 0, -10});
         },
         2},
        {"parent moved after the ball was read this frame",
         [](Scene& s) {
             (void)s.ball.go->transform()->position();
             s.middle.transform()->SetLocalPosition({0, 0, -10});
         },
         2},
        {"moved away, synced by a query, moved back in",
         [](Scene& s) {
             s.ball.go->transform()->SetPosition({0, 0, 30});
             // Makes the system take in the far position first, so the move back has to count as a
             // further change and not be lost as one already seen.
             Physics::SyncTransforms();
             s.ball.go->transform()->SetPosition({0, 0, 0.5f});
         },
         2},
        {"parent moved twice, the ball read in between",
         [](Scene& s) {
             // The read between the two moves brings the ball's world position up to date, so the
             // second move has to outdate it once more.
             s.middle.transform()->SetLocalPosition({0, 0, 20});
             (void)s.ball.go->transform()->position();
             s.middle.transform()->SetLocalPosition({0, 0, -10});
         },
         2},
        {"reparented keeping its local place",
         [](Scene& s) {
             GameObject* at = GameObject::Create("elsewhere");
             at->transform()->SetPosition({0, 0, -10});
             // With the local place of z = 10 kept, the new parent at z = -10 puts the ball at the
             // origin.
             s.ball.go->transform()->SetParent(at->transform(), false);
         },
         2},
        {"moved to a layer the zone meets", [](Scene& s) { s.ball.go->SetLayer(0); }, 2,
         [atZone](Scene& s) {
             // The ball overlaps the zone from the start, and only the ignored layer pair keeps
             // them from meeting.
             s.ball.go->SetLayer(9);
             atZone(s);
         }},
        {"disabled, moved and enabled",
         [](Scene& s) {
             // The move happens while the collider is not registered, so switching it on again has
             // to pick up the new place.
             s.ball.col->SetEnabled(false);
             s.ball.go->transform()->SetPosition({0, 0, 0});
             s.ball.col->SetEnabled(true);
         },
         2},
        // Shape fields.
        {"sphere grown", [](Scene& s) { s.sphere().radius = 10.5f; }, 1},
        {"sphere grown in place", [](Scene& s) { s.sphere().radius *= 21; }, 1},
        {"centre moved",
         [](Scene& s) {
             // The object stays at z = 10; the offset of -10 places the sphere alone at the zone.
             s.sphere().center = {0, 0, -10};
         },
         1},
        {"centre copied from another collider", [](Scene& s) { s.sphere().center = s.extra->center; }, 1,
         [](Scene& s) {
             s.extra = s.top.AddComponent<BoxCollider>();
             // Holds a centre to copy from. It is switched off so that it adds no contact of its
             // own.
             s.extra->SetEnabled(false);
             s.extra->center = {0, 0, -10};
         }},
        {"moved away, synced by a query, grown to reach",
         [](Scene& s) {
             s.ball.go->transform()->SetPosition({0, 0, 30});
             Physics::SyncTransforms();
             // From z = 30 a radius of 30.5 reaches to -0.5, past the zone's near face at z = 1.
             // The old radius, or the old place, would not give this result.
             s.sphere().radius = 30.5f;
         },
         1},
        {"sphere grown through its designer fields",
         [](Scene& s) {
             // Writes the radius through the described fields, the way data is read, and not by an
             // assignment in code. The system must notice this path as well.
             FieldContext ctx;
             ReadDescribed(nlohmann::json{{"radius", 10.5}}, s.sphere(), ctx);
         },
         1},
        {"box lengthened",
         [](Scene& s) {
             // The box becomes 20.1 long, so from z = 10 it reaches to -0.05.
             s.ball.go->GetComponent<BoxCollider>()->size += Vector3{0, 0, 20};
         },
         1},
        {"capsule lengthened", [](Scene& s) { s.added<CapsuleCollider>().height = 21; }, 1,
         [capsule](Scene& s) {
             capsule(s);
             // Laid along z beforehand, so the height alone is what changes: 21 gives a half
             // length of 10.5 and an end at -0.5.
             s.added<CapsuleCollider>().direction = 2;
         }},
        {"capsule turned along the track", [](Scene& s) { s.added<CapsuleCollider>().direction = 2; }, 1,
         [capsule](Scene& s) {
             capsule(s);
             // Already long enough, but it does not lie along z yet, so it misses the zone until
             // it is turned.
             s.added<CapsuleCollider>().height = 21;
         }},
        {"capsule grown", [](Scene& s) { s.added<CapsuleCollider>().radius = 10.5f; }, 1, capsule},
        {"controller centre moved",
         [](Scene& s) {
             s.extra->center = {0, 0, -10};
         },
         1, controller},
        {"controller grown", [](Scene& s) { s.added<CharacterController>().radius = 10.5f; }, 1, controller},
        {"controller heightened", [](Scene& s) { s.added<CharacterController>().height = 21; }, 1,
         [controller](Scene& s) {
             controller(s);
             // Directly above the zone with its middle at y = 10. A height of 21 brings the lower
             // end to -0.5, below the zone's top at 1.
             s.extra->center = {0, 10, -10};
         }},
        {"controller starts detecting", [](Scene& s) { s.added<CharacterController>().detectCollisions = true; }, 1,
         [controller](Scene& s) {
             controller(s);
             s.extra->center = {0, 0, -10};
             // The controller already overlaps the zone, so this flag is the only thing that keeps
             // the contact away.
             s.added<CharacterController>().detectCollisions = false;
         }},
        {"zone made a trigger", [](Scene& s) { s.zone.col->isTrigger = true; }, 2,
         [atZone](Scene& s) {
             // Two solids make no contact, so the overlap stays silent until the zone becomes a
             // trigger.
             s.zone.col->isTrigger = false;
             atZone(s);
         }},
    };
    // Holds for all cases. Only the case that puts its ball on layer 9 is affected by it.
    Physics::IgnoreLayerCollision(0, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        Body zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
        GameObject* top = GameObject::Create("top");
        GameObject* mid = GameObject::Create("middle", top->transform());
        Body ball = Ball("ball", {0, 0, 10}, 0.5f, false, mid->transform());
        ball.go->AddComponent<BoxCollider>()->size = {0.1f, 0.1f, 0.1f};
        Scene scene{zone, ball, *top, *mid};
        if (c.setUp) c.setUp(scene);
        // Several steps, so that nothing from building the scene is still pending and only the
        // change below can cause the contact.
        for (int i = 0; i < 3; ++i)
            eng.Step();
        EXPECT_TRUE(g_log.empty());
        ExpectCurrentBounds(*ball.go);
        c.change(scene);
        // Read before the step, because bounds must be right at once while contacts may wait.
        ExpectCurrentBounds(*ball.go);
        ExpectCurrentBounds(*zone.go);
        eng.Step();
        EXPECT_EQ(Count("zone.enter:ball"), c.enters);
        ExpectCurrentBounds(*ball.go);
        DestroyImmediate(zone.go);
        DestroyImmediate(top);
        // In the reparenting case the ball hangs below this object and not below top, so it has to
        // be removed here or it would stay for the next case.
        if (GameObject* at = GameObject::Find("elsewhere")) DestroyImmediate(at);
    }
}

TEST_F(WithEngine, TheLayerMatrixAndIgnoredPairsFilterContacts) {
    Body zone = Box("zone", {0, 0, 0}, {2, 2, 2}, true);
    Body ball = Ball("ball", {0, 0, 0}, 0.5f, false);
    zone.go->SetLayer(8);
    ball.go->SetLayer(9);
    Physics::IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped, as the matrix must be symmetric; the call that lifts the rule
    // below swaps them too.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    // Ignoring the pair 8 and 9 leaves each layer's contacts with itself alone.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));
    eng.Step();
    EXPECT_TRUE(g_log.empty());

    Physics::IgnoreLayerCollision(9, 8, false);
    eng.Step();
    EXPECT_EQ(Count("zone.enter:ball"), 1);
    Physics::IgnoreLayerCollision(8, 9);
    eng.Step();
    EXPECT_EQ(Count("zone.exit:ball"), 1) << "ignoring a touching pair ends the contact";

    ball.go->SetLayer(10); // a layer the matrix lets through
    eng.Step();
    EXPECT_EQ(Count("zone.enter:ball"), 2);
    // Filters this pair of colliders alone, whatever layers they are on, and like the matrix it
    // ends a contact that already exists.
    Physics::IgnoreCollision(zone.col, ball.col);
    EXPECT_TRUE(Physics::GetIgnoreCollision(ball.col, zone.col));
    eng.Step();
    EXPECT_EQ(Count("zone.exit:ball"), 2);
    Physics::IgnoreCollision(zone.col, ball.col, false);
    eng.Step();
    EXPECT_EQ(Count("zone.enter:ball"), 3);
}

TEST_F(WithEngine, EveryNewEngineStartsWithTheDefaultMatrix) {
    // Changes settings that are reached without an engine object, so they could outlive the engine
    // they were meant for.
    Physics::IgnoreLayerCollision(3, 4);
    Physics::gravity = {0, -200, 0};
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 4));
    // The first engine is shut down before the second is made, so the values read below are those
    // the new one started with.
    eng.Shutdown();
    Engine other;
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 4));
    EXPECT_EQ(Physics::gravity.y, -9.81f);
}

TEST_F(WithEngine, TwoTriggersMeetOnceAndSolidsAloneNever) {
    Box("a", {0, 0, 0}, {2, 2, 2}, true);
    Ball("b", {0, 0, 1}, 1, true);
    Box("wall", {0, 0, 0.5f}, {1, 1, 1}, false);
    Ball("rock", {0, 0, 0.2f}, 0.5f, false);
    eng.Step();
    // Six of the ten expected callbacks are checked by name. The contact count below covers the
    // other two pairs, a with rock and b with wall.
    for (const char* e : {"a.enter:b", "b.enter:a", "a.enter:wall", "wall.enter:a", "b.enter:rock", "rock.enter:b"})
        EXPECT_EQ(Count(e), 1) << e;
    // The wall and the rock do overlap, z from 0 to 1 against -0.3 to 0.7, but neither is a
    // trigger.
    EXPECT_EQ(Count("wall.enter:rock"), 0);
    EXPECT_EQ(sys().contactCount(), 5u); // a-b, a-wall, a-rock, b-wall, b-rock
}

TEST_F(WithEngine, ControllersTouchTriggersButNotTheirOwnChildren) {
    GameObject* runner = GameObject::Create("runner");
    runner->SetActive(false);
    auto* cc = runner->AddComponent<CharacterController>();
    // Raised by 1, so the controller shares its middle with the hit volume made below.
    cc->center = {0, 1, 0};
    auto* probe = runner->AddComponent<Probe>();
    probe->id = "runner";
    runner->SetActive(true);
    Box("body", {0, 1, 0}, {1, 2, 1}, true, runner->transform()); // the runner's own hit volume
    Ball("coin", {0, 1, 3}, 0.5f, true);
    eng.Step();
    EXPECT_TRUE(g_log.empty());

    // Ends right on the coin, which as a trigger does not block the move. The child volume is
    // carried along and meets the coin as well.
    cc->Move({0, 0, 3});
    eng.Step();
    EXPECT_EQ(Count("runner.enter:coin"), 1);
    EXPECT_EQ(Count("coin.enter:runner"), 1);
    EXPECT_EQ(Count("body.enter:coin"), 1);
    // The volume is a trigger that overlaps the controller throughout, yet contacts within one
    // object's own tree must not be reported.
    EXPECT_EQ(Count("body.enter:runner") + Count("runner.enter:body"), 0);

    g_log.clear();
    // Ends the controller's contact although nothing moved.
    cc->detectCollisions = false;
    eng.Step();
    EXPECT_EQ(Count("coin.exit:runner"), 1);
}

TEST_F(PhysicsSystemTest, ATriggerThatAppearsOverlappingAStandingRunnerIsEnteredAtTheNextStep) {
    // However the volume comes to overlap the runner, which has stood still for a while, both sides hear one enter
    // at the next physics step and nothing before it.
    struct Spawner : Behaviour {
        std::function<void()> inUpdate;
        void Update() override {
            // Takes the function out before calling it, so it runs once even though Update comes
            // every step.
            if (auto f = std::exchange(inUpdate, nullptr)) f();
        }
    };
    const Vector3 at{0, 2, 0}; // around the runner's middle
    auto plainBox = [at] {
        GameObject* go = GameObject::Create("wall");
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>(); // registers now, with the default shape
        box->isTrigger = true;
        // Set after registering, so the first shape the system could see is too small, and the
        // step must use the later one.
        box->size = {6, 6, 6};
        go->AddComponent<Probe>()->id = "wall";
        return go;
    };
    struct Case {
        const char* name;
        // Makes the volume over the runner, or has the spawner make it in a later Update.
        std::function<void(Spawner&)> make;
        // Needed when the volume is made in Update: that step has already worked out its contacts,
        // so the volume exists after it but has not been tested.
        int extraSteps = 0; // steps until the volume exists
    };
    const Case cases[] = {
        {"made with its shape set after registering", [&](Spawner&) { plainBox(); }},
        {"built inactive and switched on",
         [&](Spawner&) {
             Box("wall", at, {6, 6, 6}, true);
         }},
        {"made far away and moved in",
         [&](Spawner&) {
             // Far enough off to share no region with the runner, so the move has to bring the
             // collider to a new place in whatever structure finds the pairs.
             Box("wall", {0, 2, 5000}, {6, 6, 6}, true).go->transform()->SetPosition(at);
         }},
        {"collider enabled",
         [&](Spawner&) {
             Body b = Box("wall", at, {6, 6, 6}, true);
             // Off and on within one frame must look like a fresh collider and not cancel out to
             // no change.
             b.col->SetEnabled(false);
             b.col->SetEnabled(true);
         }},
        {"parent switched on",
         [&](Spawner&) {
             GameObject* holder = GameObject::Create("holder");
             // The volume is made active below an inactive parent, so it first takes part when the
             // parent is switched on.
             holder->SetActive(false);
             Box("wall", at, {6, 6, 6}, true, holder->transform());
             holder->SetActive(true);
         }},
        {"instantiated from a template",
         [&](Spawner&) {
             auto t = std::make_shared<Template>(nlohmann::json::parse(R"({"name": "wall", "position": [0, 2, 0],
                 "components": [{"type": "BoxCollider", "isTrigger": true, "size": [6, 6, 6]}]})"),
                                                 "wall");
             Instantiate(t)->AddComponent<Probe>()->id = "wall";
         }},
        {"made in an Update after the step", [&](Spawner& s) { s.inUpdate = [&] { plainBox(); }; }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_log.clear();
        Engine eng;
        GameObject* runner = GameObject::Create("runner");
        runner->SetActive(false);
        auto* cc = runner->AddComponent<CharacterController>();
        cc->height = 4;
        cc->radius = 1;
        // Height 4 around y = 2 fills y from 0 to 4; the volumes, 6 high around the same point,
        // cover -1 to 5.
        cc->center = {0, 2, 0};
        runner->AddComponent<Probe>()->id = "runner";
        runner->SetActive(true);
        Box("body", {0, 2, 0}, {2, 4, 2}, true, runner->transform()); // the runner's own hit volume
        auto* spawner = GameObject::Create("spawner")->AddComponent<Spawner>();
        // Lets the runner stand still long enough that it no longer counts as changed; the new
        // volume alone must then bring the pair to light.
        for (int i = 0; i < 5; ++i)
            eng.Step();
        ASSERT_TRUE(g_log.empty());

        c.make(*spawner);
        for (int i = 0; i < c.extraSteps; ++i)
            eng.Step();
        EXPECT_TRUE(g_log.empty()) << "nothing before the step";
        eng.Step();
        // Four calls because the volume meets both the controller and the hit volume it carries,
        // and each pair is heard on both sides.
        for (const char* e : {"wall.enter:runner", "runner.enter:wall", "wall.enter:body", "body.enter:wall"})
            EXPECT_EQ(Count(e), 1) << e;
        eng.Step();
        EXPECT_EQ(g_log.size(), 4u) << "staying inside reports nothing more";
    }
}

// Everything that can change a contact, done at random to a small track between steps: moves of objects and of
// their parents, reparenting, shape fields, layers, the layer matrix, ignored pairs, trigger flags, enabling,
// activating, destroying and making colliders, a controller that walks and stops detecting collisions, and
// callbacks that switch colliders off. Testing only what changed must give the callbacks of testing everything,
// in the same order.
std::vector<std::string> RunChangingTrack(bool exhaustive, unsigned seed) {
    g_log.clear();
    Engine eng;
    PhysicsSystem& sys = *eng.GetSystem<PhysicsSystem>();
    // True makes the run the reference, testing everything at each step; false uses the
    // incremental way under test.
    sys.SetExhaustiveContacts(exhaustive);
    // Both runs draw from the same seed and must ask for the same numbers in the same order. The
    // track itself may depend only on state that is alike in both, or the logs would drift apart
    // for reasons other than contacts.
    std::mt19937 rng(seed);
    auto uni = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    // An index from 0 to n - 1. n must not be 0, as the subtraction would wrap round.
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };

    std::vector<GameObject*> carriers;
    for (int i = 0; i < 4; ++i) {
        carriers.push_back(GameObject::Create("carrier" + std::to_string(i)));
        // Spaced 40 apart at z = 0, 40, 80 and 120, so children that change carrier can travel
        // far.
        carriers.back()->transform()->SetPosition({0, 0, 40.0f * static_cast<float>(i)});
    }
    std::vector<Body> bodies;
    int made = 0;
    auto make = [&] {
        std::string name = "c" + std::to_string(made++);
        Vector3 at{uni(-6, 6), uni(-1, 3), uni(-10, 170)};
        bool trigger = pick(2) == 0;
        // About a third of the bodies hang below a carrier, so one move of a carrier changes
        // several shapes at once.
        Transform* parent = pick(3) == 0 ? carriers[pick(carriers.size())]->transform() : nullptr;
        Body b;
        switch (pick(3)) {
        case 0:
            b = Box(name, at, {uni(0.5f, 4), uni(0.5f, 4), uni(0.5f, 30)}, trigger, parent);
            break;
        case 1:
            b = Ball(name, at, uni(0.3f, 2), trigger, parent);
            break;
        default:
            b = Make<CapsuleCollider>(
                name, at, trigger, [&](CapsuleCollider& c) { c.direction = static_cast<int>(pick(3)); }, parent);
        }
        // Some volumes switch themselves off when entered, as one-shot pickups do.
        if (pick(8) == 0) b.probe->onEnter = [](Probe& p, Collider&) { p.GetComponent<Collider>()->SetEnabled(false); };
        bodies.push_back(b);
    };
    for (int i = 0; i < 160; ++i)
        make();

    GameObject* runner = GameObject::Create("runner");
    runner->SetActive(false);
    auto* cc = runner->AddComponent<CharacterController>();
    cc->center = {0, 1, 0};
    runner->AddComponent<Probe>()->id = "runner";
    runner->SetActive(true);
    Box("hit", {0, 1, 0}, {1, 2, 1}, true, runner->transform());
    // Long solids moving every step across slabs, over triggers and other solids; now and then one turns trigger
    // and back while it moves.
    std::vector<Body> trains;
    // Kept in their own list, so the random changes below never pick them: they are not destroyed,
    // and go needs no check for null.
    for (int i = 0; i < 3; ++i)
        trains.push_back(Box("train" + std::to_string(i), {uni(-6, 6), 1, uni(-10, 170)}, {2, 3, uni(10, 40)}, false));

    for (int step = 0; step < 400; ++step) {
        // Standing still about half the time lets the runner be the unchanged side of a pair.
        if (pick(2) == 0) cc->Move({uni(-0.3f, 0.3f), -0.1f, 0.5f}); // stands still at times
        for (Body& t : trains) {
            Vector3 at = t.go->transform()->position() + Vector3{0, 0, uni(0.5f, 5)};
            // Past the end of the track a train starts again before its beginning, one long jump
            // that can end many contacts at once.
            if (at.z > 190) at = {uni(-6, 6), 1, -30};
            t.go->transform()->SetPosition(at);
            if (pick(40) == 0) t.col->isTrigger = !t.col->isTrigger;
        }
        if (runner->transform()->position().z > 170) runner->transform()->SetPosition({0, 0, 0});
        for (int k = 0; k < 4; ++k) {
            Body& b = bodies[pick(bodies.size())];
            // Destroyed bodies keep their slot and are passed over, so a step may make fewer than
            // four changes.
            if (!b.go) continue;
            switch (pick(14)) {
            case 0:
                b.go->transform()->SetPosition(b.go->transform()->position() + Vector3{0, 0, uni(-2, 2)});
                break;
            case 1:
                // Moves the carrier's children as well, though none of them is touched directly.
                carriers[pick(carriers.size())]->transform()->SetPosition({uni(-2, 2), 0, uni(0, 120)});
                break;
            case 2:
                b.go->transform()->SetParent(carriers[pick(carriers.size())]->transform());
                break;
            case 3:
                b.go->transform()->SetParent(nullptr);
                break;
            case 4:
                // The collider's type is known only at run time. A capsule matches neither cast
                // and stays as it is.
                if (auto* box = dynamic_cast<BoxCollider*>(b.col))
                    box->size = {box->size->x, box->size->y, uni(0.5f, 30)};
                if (auto* ball = dynamic_cast<SphereCollider*>(b.col)) ball->radius = uni(0.3f, 2);
                break;
            case 5:
                // Layers 8 to 10, the same three that the matrix changes below choose from, so a
                // layer change often changes which contacts are let through.
                b.go->SetLayer(static_cast<int>(8 + pick(3)));
                break;
            case 6:
                Physics::IgnoreLayerCollision(static_cast<int>(8 + pick(3)), static_cast<int>(8 + pick(3)),
                                              pick(2) == 0);
                break;
            case 7: {
                Body& o = bodies[pick(bodies.size())];
                // Ignores or restores the pair at random. The partner may have been destroyed
                // earlier, hence the check.
                if (o.go) Physics::IgnoreCollision(b.col, o.col, pick(2) == 0);
                break;
            }
            case 8:
                b.col->isTrigger = !b.col->isTrigger;
                break;
            case 9:
                b.col->SetEnabled(!b.col->enabled());
                break;
            case 10:
                b.go->SetActive(!b.go->activeSelf());
                break;
            case 11:
                DestroyImmediate(b.go);
                // Cleared before make() is called: that adds to the vector and may move its
                // elements, after which b must not be used.
                b.go = nullptr;
                make();
                break;
            case 12:
                cc->detectCollisions = !cc->detectCollisions;
                break;
            default:
                b.col->center = {0, uni(-1, 1), 0};
                break;
            }
        }
        eng.Step();
        // One line per step keeps the two logs aligned and shows the step in which they part. It
        // also exposes a difference in the number of contacts that caused no callback.
        g_log.push_back("step " + std::to_string(step) + ": " + std::to_string(sys.contactCount()));
    }
    // The result is taken before the engine goes away, so callbacks sent during its teardown are
    // not in it. The emptied log is cleared again at the start of the next run.
    return std::move(g_log);
}

TEST_F(PhysicsSystemTest, TestingOnlyWhatChangedGivesTheContactsOfTestingEverythingInTheirOrder) {
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::vector<std::string> all = RunChangingTrack(true, seed);
        std::vector<std::string> changed = RunChangingTrack(false, seed);
        // Each run writes 400 step lines, so this demands more than 600 callbacks.
        ASSERT_GT(all.size(), 1000u) << "the track must see many contacts begin and end";
        ASSERT_EQ(all.size(), changed.size());
        // Compared entry by entry, so a call that is right but comes in the wrong order also
        // counts as a difference.
        for (size_t i = 0; i < all.size(); ++i)
            ASSERT_EQ(all[i], changed[i]) << "at entry " << i;
    }
}

TEST_F(WithEngine, ALookAheadReadsWhatChangedBeyondItsSplitInTheOrderOfTheWholeBox) {
    constexpr int passLayer = 3;
    // Colliders along a track, some long, turned, out of the box's height, or triggers; each round changes some of
    // them before the step (the sync sees it), some after it (their transforms only told of it), and switches some
    // off and on again.
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> z(-100, 3100), x(-90, 90), size(0.5f, 12), turn(0, 360), shift(-30, 30);
    std::vector<Body> all;
    for (int i = 0; i < 300; ++i) {
        // Every seventeenth body is placed at y = 300, above the query box, which ends at y = 120,
        // so its place along z alone must not let it in.
        Vector3 p{x(rng), i % 17 == 0 ? 300.0f : x(rng) * 0.2f, z(rng)};
        const bool trig = i % 3 == 0;
        Body b = i % 2 ? Box("b" + std::to_string(i), p, {size(rng), size(rng), i % 25 == 1 ? 400 : size(rng)}, trig)
                       : Ball("s" + std::to_string(i), p, size(rng) * 0.5f, trig);
        // Turned and put on a layer after registering, which is why these bodies start out marked
        // as told below.
        if (i % 5 == 0) b.go->transform()->SetRotation(Quaternion::Euler(0, turn(rng), 0));
        if (i % 4 < 2) b.go->SetLayer(passLayer);
        all.push_back(b);
    }
    // Spans z from 0 to 3000, y from -40 to 120 and x from -80 to 80, so some bodies stand outside
    // it on each axis.
    const Vector3 centre{0, 40, 1500}, half{80, 80, 1500};
    const float split = 1000, farTo = 2200, walkFrom = 1700;
    // Triggers on this layer can be left out (by their layer now, which may have changed since the step).
    auto passing = [](Collider* c) { return c->isTrigger && c->gameObject()->layer() == passLayer; };
    std::vector<Collider*> aheadSkipping, stillSkipping;
    auto boundsOf = [](Collider* c) {
        geom::Shape s;
        c->BuildShape(geom::WorldPose(c->transform()), s);
        return s;
    };
    // Marks the moment of the last look. Each look-ahead returns the mark for the next one, and 0
    // stands for never having looked.
    uint64_t since = 0;
    std::vector<Collider*> whole, ahead, still;
    std::vector<bool> changed(all.size(), true); // the first look reads everything
    // A transform that told of a change before a look counts then, and again at the next look (after the step): the
    // turned ones were turned, and some put on another layer, after they were made.
    std::vector<bool> told(all.size(), false);
    for (size_t i = 0; i < all.size(); ++i)
        told[i] = i % 5 == 0 || i % 4 < 2;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        // Where queries see each collider: its shape as of the last step, or now for what changed since.
        std::vector<float> seenZ(all.size()), seenEnd(all.size());
        for (size_t i = 0; i < all.size(); ++i) {
            seenZ[i] = boundsOf(all[i].col).min.z;
            seenEnd[i] = boundsOf(all[i].col).max.z;
        }
        // The full query gives both the set and the order; the expected lists are picked out of it
        // in that order.
        Physics::OverlapBoxNonAlloc(centre, half, whole);
        std::vector<Collider*> wantAhead, wantStill, wantFrom;
        for (Collider* c : whole) {
            const size_t i = static_cast<size_t>(
                std::find_if(all.begin(), all.end(), [c](const Body& b) { return b.col == c; }) - all.begin());
            // Near bodies are always read, far ones only if they changed. A body from z = 980 to
            // 1020 starts before the split and belongs here.
            if (seenZ[i] <= split || changed[i]) wantAhead.push_back(c);
            // The counterpart: bodies that start past the split, up to farTo, and have not
            // changed. Changed ones were given by the first query, so no body appears in both
            // lists.
            if (seenZ[i] > split && seenZ[i] <= farTo && !changed[i]) wantStill.push_back(c);
            // Of those, the ones that reach 1700. A body from 1500 to 1900 counts, one from 1500
            // to 1560 does not.
            if (seenZ[i] > split && seenZ[i] <= farTo && !changed[i] && seenEnd[i] >= walkFrom) wantFrom.push_back(c);
        }
        const uint64_t next = Physics::OverlapBoxAhead(centre, half, split, since, ahead);
        Physics::OverlapBoxBeyondUnchanged(centre, half, split, farTo, since, still);
        // Walked from further on: at least all that reach walkFrom, and only what the whole walk gives, in its order.
        std::vector<Collider*> from;
        Physics::OverlapBoxBeyondUnchanged(centre, half, split, farTo, since, from, 0, walkFrom);
        for (Collider* c : wantFrom)
            EXPECT_NE(std::find(from.begin(), from.end(), c), from.end()) << c->gameObject()->name();
        // Compares by position in the full result. A collider that is missing there gets the end
        // position and matches nothing, so this checks the content and the order together.
        EXPECT_TRUE(std::includes(still.begin(), still.end(), from.begin(), from.end(), [&](Collider* a, Collider* b) {
            return std::find(still.begin(), still.end(), a) < std::find(still.begin(), still.end(), b);
        }));
        // In the first round everything counts as changed, so the lists of unchanged bodies are
        // empty and these comparisons would not hold.
        if (round > 0) {
            EXPECT_GT(wantFrom.size(), 3u);
            EXPECT_LT(from.size(), still.size());
        }
        Physics::OverlapBoxAhead(centre, half, split, since, aheadSkipping, 1u << passLayer);
        Physics::OverlapBoxBeyondUnchanged(centre, half, split, farTo, since, stillSkipping, 1u << passLayer);
        // Taken over only after all queries of this round, since each must be asked with the same
        // mark.
        since = next;
        EXPECT_EQ(ahead, wantAhead);
        EXPECT_EQ(still, wantStill);
        std::erase_if(wantAhead, passing);
        std::erase_if(wantStill, passing);
        EXPECT_EQ(aheadSkipping, wantAhead);
        EXPECT_EQ(stillSkipping, wantStill);
        // Shows that the split saves work: some bodies are left unchanged, and the first query
        // returns fewer than the full one.
        if (round > 0) {
            EXPECT_GT(wantStill.size(), 10u);
            EXPECT_LT(wantAhead.size(), whole.size());
        }

        // Changes made after the last step counted in the look just done and count once more in
        // the next, because the step has taken them in since. All others start afresh.
        changed = told;
        std::fill(told.begin(), told.end(), false);
        std::uniform_int_distribution<int> pick(0, static_cast<int>(all.size()) - 1);
        for (int k = 0; k < 15; ++k) {
            const size_t i = static_cast<size_t>(pick(rng));
            Transform* t = all[i].go->transform();
            switch (k % 5) {
            case 0: // moved along, a little (it may stay in its slabs)
                t->SetPosition(t->position() + Vector3{0, 0, shift(rng) * 0.1f});
                break;
            case 1: // resized
                if (auto* box = dynamic_cast<BoxCollider*>(all[i].col))
                    box->size = Vector3{box->size->x, box->size->y, box->size->z + 3};
                else
                    static_cast<SphereCollider*>(all[i].col)->radius =
                        static_cast<SphereCollider*>(all[i].col)->radius + 1;
                break;
            case 2: // switched off and on again
                all[i].go->SetActive(false);
                all[i].go->SetActive(true);
                break;
            // k is 3, 8 or 13 here: 3 and 13 swap the layer, 8 flips the trigger flag.
            case 3: // put on the other layer, or made a trigger or a solid, where it stands (its shape unchanged)
                if (k % 2)
                    all[i].go->SetLayer(all[i].go->layer() == passLayer ? 0 : passLayer);
                else
                    all[i].col->isTrigger = !all[i].col->isTrigger;
                // Skips the mark below: without a new shape the body still belongs to the
                // unchanged ones, even though the filter may now judge it differently.
                continue;
            default: // moved far
                // Up to 300 either way, enough to carry a body across the split.
                t->SetPosition(t->position() + Vector3{0, 0, shift(rng) * 10});
                break;
            }
            changed[i] = true;
        }
        eng.Step();
        // Told of after the step: the sync has not seen these yet (nor that some moved to another layer).
        for (int k = 0; k < 4; ++k) {
            const size_t i = static_cast<size_t>(pick(rng));
            Transform* t = all[i].go->transform();
            t->SetPosition(t->position() + Vector3{0, 0, shift(rng)});
            // The first two also change layer, so the filter has to go by the layer of now and not
            // by the one the last step saw.
            if (k < 2) all[i].go->SetLayer(all[i].go->layer() == passLayer ? 0 : passLayer);
            changed[i] = told[i] = true;
        }
    }
}

TEST_F(WithEngine, ALookAheadThatMovesOnAndComesBackFindsWhatTheWholeBoxFinds) {
    // The walk keeps a list per slab of what it does not skip; those it has left behind are given up and must be
    // made again, alike, when a walk comes back there.
    constexpr int passLayer = 3;
    std::vector<Body> all;
    // One box every 20 units up to z = 2380. Every seventh is 45 long and overlaps the stretch of
    // its neighbours.
    for (int i = 0; i < 120; ++i) {
        Body b = Box("b" + std::to_string(i), {static_cast<float>(i % 3) * 2, 0, i * 20.0f}, {1, 1, i % 7 ? 2 : 45},
                     i % 2 == 0);
        // Together with the trigger flag on even numbers, this leaves every fourth box to be
        // skipped by the filter.
        if (i % 4 < 2) b.go->SetLayer(passLayer);
        all.push_back(b);
    }
    eng.Step();
    const Vector3 half{10, 10, 150};
    // With no far side, the look-ahead has to return everything the full query finds, apart from
    // what is filtered out.
    const float split = std::numeric_limits<float>::infinity();
    std::vector<Collider*> whole, ahead;
    // Moves forward in leaps, then back to 200 and later to 250, so places left behind are visited
    // again.
    for (float at : {200.0f, 600.0f, 1000.0f, 1500.0f, 200.0f, 900.0f, 250.0f}) {
        SCOPED_TRACE(at);
        // The second look at the same place comes after a step in which nothing moved, so it can
        // use what the first one prepared.
        for (int frame = 0; frame < 2; ++frame) {
            Physics::OverlapBoxNonAlloc({0, 0, at}, half, whole);
            std::erase_if(whole, [](Collider* c) { return c->isTrigger && c->gameObject()->layer() == passLayer; });
            Physics::OverlapBoxAhead({0, 0, at}, half, split, 0, ahead, 1u << passLayer);
            EXPECT_EQ(ahead, whole);
            // The window is 300 long and meets about 15 boxes, of which about a quarter are
            // filtered out.
            EXPECT_GT(whole.size(), 5u);
            eng.Step();
        }
    }
}

TEST_F(WithEngine, TheBroadPhaseFindsWhatEveryPairTestFinds) {
    // Random boxes, balls and triggers along a long track, some of them very long or very far away.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> z(-3000, 3000), x(-30, 30), size(0.5f, 12), turn(0, 360);
    std::vector<Collider*> all;
    for (int i = 0; i < 600; ++i) {
        Vector3 p{x(rng), x(rng) * 0.2f, z(rng)};
        if (i % 50 == 0) p.z = 5e7f;               // beyond the slabs
        if (i % 10 == 5) p.z = 60000 + p.z * 0.1f; // a cluster far along, empty slabs between
        bool trig = i % 3 == 0;
        // Every fortieth body is 2500 long, so it overlaps many others whose centres are far away
        // from its own.
        Body b = i % 2 ? Box("b" + std::to_string(i), p, {size(rng), size(rng), i % 40 == 1 ? 2500 : size(rng)}, trig)
                       : Ball("s" + std::to_string(i), p, size(rng) * 0.5f, trig);
        b.go->transform()->SetRotation(Quaternion::Euler(0, turn(rng), 0));
        all.push_back(b.col);
    }
    auto shapeOf = [](Collider* c) {
        geom::Shape s;
        c->BuildShape(geom::WorldPose(c->transform()), s);
        return s;
    };
    // Then moves a third of them at a time, so that many contacts end and begin between the checks.
    std::uniform_real_distribution<float> shift(-40, 40);
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        // Rounds 1, 2 and 3 start at index 1, 2 and 0, so each moves another third and all have
        // moved by the end. The first round checks the colliders as they were built.
        if (round > 0)
            for (size_t i = static_cast<size_t>(round) % 3; i < all.size(); i += 3) {
                Transform* t = all[i]->transform();
                t->SetPosition(t->position() + Vector3{shift(rng), 0, shift(rng)});
            }
        eng.Step();
        std::vector<geom::Shape> shapes;
        // Built once per round, since each shape takes part in 599 pair tests.
        for (Collider* c : all)
            shapes.push_back(shapeOf(c));
        size_t expected = 0;
        // All 179,700 pairs are tested directly, without any search structure, which is what makes
        // this a reference.
        for (size_t i = 0; i < all.size(); ++i)
            for (size_t j = i + 1; j < all.size(); ++j) {
                // A contact needs an overlap and at least one trigger; two overlapping solids must
                // not count.
                bool want = (all[i]->isTrigger || all[j]->isTrigger) && geom::Overlap(shapes[i], shapes[j]);
                ASSERT_EQ(sys().InContact(*all[i], *all[j]), want) << all[i]->name() << " " << all[j]->name();
                expected += want;
            }
        // The loop has checked each pair by name. The total also shows contacts that are counted
        // twice or left over from earlier rounds.
        EXPECT_EQ(sys().contactCount(), expected);
        EXPECT_GT(expected, 10u);
    }
}

} // namespace
