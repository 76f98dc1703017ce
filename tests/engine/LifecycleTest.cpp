/*
 * Checks the order in which an engine calls its components, and how handles, look-ups and searches
 * follow objects that are activated, moved or destroyed. Recorder components append each callback
 * they get to the shared g_calls, and tests compare that list whole, so a missing, extra or
 * misplaced call fails. SetActive and similar calls act between frames, while eng.Step() runs one
 * frame. A test that looks at a later phase clears g_calls first, or the older calls would be
 * compared too. One test makes pseudo-random changes and compares the searches by type with a
 * plain walk over the objects.
 */
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

// One list for all recorders, so the order between objects shows as well as the order within one.
// It outlives the fixture's engine, and SetUp empties it before the next test acts.
std::vector<std::string> g_calls;

// Records every callback as "<name>.<callback>".
struct Recorder : Behaviour {
    std::string id;
    // Hooks run after their callback was recorded, so whatever they trigger lands behind it in
    // g_calls. An empty hook is skipped, because calling an empty std::function throws.
    std::function<void(Recorder&)> onEnable, onUpdate, onAwake;
    void rec(const char* what) { g_calls.push_back(id + "." + what); }
    void Awake() override {
        rec("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override {
        rec("OnEnable");
        if (onEnable) onEnable(*this);
    }
    void OnDisable() override { rec("OnDisable"); }
    void Start() override { rec("Start"); }
    void Update() override {
        rec("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { rec("LateUpdate"); }
    void OnDestroy() override { rec("OnDestroy"); }
    void OnApplicationQuit() override { rec("Quit"); }
    void OnApplicationPause(bool p) override { rec(p ? "Pause" : "Resume"); }
};

// If the object is active in the hierarchy, Awake and, for an enabled recorder, OnEnable have run
// by the time this returns: hooks for those two can then no longer be set in time, while onUpdate
// still can. Switching the object off and on also reaches components it already has.
Recorder* addRecorder(GameObject* go, const std::string& id, bool enabled = true) {
    // Components are added while the object is inactive so that the test controls when Awake runs.
    bool was = go->activeSelf();
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->id = id;
    r->SetEnabled(enabled);
    // Awake must not come before this point: the id and the enabled flag have to be set first, or
    // the entry would read ".Awake" without a name.
    go->SetActive(was);
    return r;
}

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        Log::SetConsole(false);
    }
    void TearDown() override { Log::SetConsole(true); }
    // Built with the fixture, so it exists before SetUp and the test body, and each test has its
    // own. GameObject::Create takes no engine, yet the objects it makes are stepped by this one.
    Engine eng;
};

using Calls = std::vector<std::string>;

TEST_F(LifecycleTest, FirstFramesRunAwakeEnableStartUpdateLate) {
    auto* go = GameObject::Create("a");
    addRecorder(go, "a");
    // Waking and enabling need no frame; Start waits for the first Step and does not come again in
    // the second.
    EXPECT_EQ(g_calls, (Calls{"a.Awake", "a.OnEnable"}));
    g_calls.clear();
    eng.Step();
    EXPECT_EQ(g_calls, (Calls{"a.Start", "a.Update", "a.LateUpdate"}));
    g_calls.clear();
    eng.Step();
    EXPECT_EQ(g_calls, (Calls{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, AwakeIsDeferredWhileInactiveAndParentsComeFirst) {
    auto* root = GameObject::Create("root");
    root->SetActive(false);
    auto* child = GameObject::Create("child", root->transform());
    auto* grandchild = GameObject::Create("grand", child->transform());
    addRecorder(root, "root");
    addRecorder(child, "child");
    addRecorder(grandchild, "grand", false);
    EXPECT_TRUE(g_calls.empty());
    // Each object finishes both Awake and OnEnable before its child begins, so a child wakes under
    // a parent that is already set up.
    root->SetActive(true);
    // A disabled component still wakes, but is not enabled.
    EXPECT_EQ(g_calls, (Calls{"root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable", "grand.Awake"}));
    g_calls.clear();
    // grand is disabled and was never given OnEnable, so it gets no OnDisable either.
    root->SetActive(false);
    EXPECT_EQ(g_calls, (Calls{"root.OnDisable", "child.OnDisable"}));
    g_calls.clear();
    root->SetActive(true); // Awake only once
    EXPECT_EQ(g_calls, (Calls{"root.OnEnable", "child.OnEnable"}));
}

// Two activations overlap: firstA's OnEnable switches on the tree of other while root's activation
// is still under way. The inner one runs to its end, then the outer one goes on with firstB and
// second. A work list shared by both would lose or repeat those last entries.
TEST_F(LifecycleTest, AnActivationFromInsideOnEnableLetsTheOuterOneFinish) {
    auto* other = GameObject::Create("other");
    other->SetActive(false);
    addRecorder(other, "other");
    addRecorder(GameObject::Create("otherChild", other->transform()), "otherChild");
    auto* root = GameObject::Create("root");
    root->SetActive(false);
    auto* first = GameObject::Create("first", root->transform());
    // The hook is set after addRecorder returns, which is early enough only because root is
    // inactive and firstA has not woken yet.
    addRecorder(first, "firstA")->onEnable = [other](Recorder&) { other->SetActive(true); };
    addRecorder(first, "firstB");
    addRecorder(GameObject::Create("second", root->transform()), "second");
    root->SetActive(true);
    EXPECT_EQ(g_calls,
              (Calls{"firstA.Awake", "firstA.OnEnable", "other.Awake", "other.OnEnable", "otherChild.Awake",
                     "otherChild.OnEnable", "firstB.Awake", "firstB.OnEnable", "second.Awake", "second.OnEnable"}));
}

TEST_F(LifecycleTest, StartOnlyWhenEnabledAndBeforeFirstUpdate) {
    auto* go = GameObject::Create("a");
    auto* r = addRecorder(go, "a", false);
    eng.Step();
    // A whole frame passes without Start: a disabled component only wakes.
    EXPECT_EQ(g_calls, (Calls{"a.Awake"}));
    g_calls.clear();
    r->SetEnabled(true);
    eng.Step();
    EXPECT_EQ(g_calls, (Calls{"a.OnEnable", "a.Start", "a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, DisablingFromInsideOnEnable) {
    auto* go = GameObject::Create("a");
    go->SetActive(false);
    auto* r = go->AddComponent<Recorder>();
    r->id = "a";
    // The component disables itself while it is being enabled. OnDisable must still pair with the
    // OnEnable already recorded, and because the component is off before any frame runs, Start
    // never comes.
    r->onEnable = [](Recorder& self) { self.SetEnabled(false); };
    go->SetActive(true);
    EXPECT_EQ(g_calls, (Calls{"a.Awake", "a.OnEnable", "a.OnDisable"}));
    EXPECT_FALSE(r->isActiveAndEnabled());
    g_calls.clear();
    eng.Step();
    EXPECT_TRUE(g_calls.empty());
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredToEndOfFrame) {
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    addRecorder(a, "a");
    addRecorder(b, "b");
    eng.Step();
    g_calls.clear();
    // The lambda below keeps its own copy of this handle, so it can go on asking whether b is
    // there in later frames.
    Ref<GameObject> handle(b);
    // Through the handle: a keeps updating after b is gone, and a raw pointer would then be a freed object.
    a->GetComponent<Recorder>()->onUpdate = [handle](Recorder&) {
        if (handle) Destroy(handle.get());
    };
    eng.Step();
    // b still updates in the frame it was destroyed; it goes at the end of the frame.
    EXPECT_EQ(g_calls, (Calls{"a.Update", "b.Update", "a.LateUpdate", "b.LateUpdate", "b.OnDisable", "b.OnDestroy"}));
    EXPECT_FALSE(handle);
    g_calls.clear();
    // The hook runs again here, but the handle now reads empty, so Destroy is not called a second
    // time.
    eng.Step();
    EXPECT_EQ(g_calls, (Calls{"a.Update", "a.LateUpdate"}));
}

TEST_F(LifecycleTest, HandlesReadEmptyAfterDestroy) {
    auto* parent = GameObject::Create("p");
    auto* child = GameObject::Create("c", parent->transform());
    auto* comp = child->AddComponent<Recorder>();
    auto* other = child->AddComponent<Recorder>(); // never held before the destroy
    // The handles cover each way to get one: from a pointer, by conversion to a base, by copy, by
    // move and by both assignments. All of them must empty together when the target is destroyed.
    Ref<GameObject> hp(parent), hc(child);
    Ref<Recorder> hcomp(comp);
    Ref<Transform> ht(child->transform());
    Ref<Component> hbase(hcomp);
    Ref<GameObject> copied(hc), assigned, source(parent), moved(std::move(source)), moveAssigned;
    assigned = hp;
    moveAssigned = std::move(copied);
    // A handle that was moved from can be filled again.
    copied = hc;
    struct Case {
        const char* what;
        bool alive;
    };
    EXPECT_TRUE(hp && hc && hcomp && ht && hbase && copied && assigned && moved && moveAssigned);
    EXPECT_FALSE(source);
    // Destroying the parent takes the child, its components and the transforms along, at once and
    // without a frame.
    DestroyImmediate(parent);
    // Handles first taken after the destroy, while the memory is still there, must read empty too.
    Ref<Recorder> late(other);
    // These raw pointers may be used only until the next Step, which frees the memory. No handle
    // to other or to the parent's transform existed before the destroy, so there was none to
    // empty: the new handle itself has to notice that its target is dead.
    Ref<GameObject> lateObject(child);
    Ref<Transform> lateTransform(parent->transform());
    for (auto c :
         {Case{"parent", static_cast<bool>(hp)}, Case{"child", static_cast<bool>(hc)},
          Case{"component", static_cast<bool>(hcomp)}, Case{"transform", static_cast<bool>(ht)},
          Case{"as base", static_cast<bool>(hbase)}, Case{"copied", static_cast<bool>(copied)},
          Case{"assigned", static_cast<bool>(assigned)}, Case{"moved", static_cast<bool>(moved)},
          Case{"move-assigned", static_cast<bool>(moveAssigned)}, Case{"component held late", static_cast<bool>(late)},
          Case{"object held late", static_cast<bool>(lateObject)},
          Case{"transform held late", static_cast<bool>(lateTransform)}})
        EXPECT_FALSE(c.alive) << c.what;
    eng.Step(); // memory goes now; handles stay empty
    EXPECT_EQ(hcomp.get(), nullptr);
    EXPECT_EQ(late.get(), nullptr);
    EXPECT_EQ(eng.world().liveObjectCount(), 0u);
}

TEST_F(LifecycleTest, DestroyingOneComponentKeepsTheObject) {
    auto* go = GameObject::Create("a");
    auto* r = addRecorder(go, "a");
    Ref<Recorder> h(r);
    // Only the component goes, at the end of the frame; its owner stays alive and no longer finds
    // it.
    Destroy(r);
    eng.Step();
    EXPECT_FALSE(h);
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    EXPECT_TRUE(go->alive());
}

TEST_F(LifecycleTest, ExceptionInUpdateIsLoggedAndFrameContinues) {
    auto* a = GameObject::Create("thrower");
    auto* b = GameObject::Create("b");
    // The recorder notes its Update before the hook throws. The exception must stay inside that
    // one call, so that b still gets its Update and LateUpdate.
    addRecorder(a, "a")->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
    addRecorder(b, "b");
    std::vector<LogEntry> logged;
    // The subscriber writes to a local vector by reference, so it has to be removed before the
    // test returns.
    int sub = Log::Subscribe([&](const LogEntry& e) { logged.push_back(e); });
    eng.Step();
    Log::Unsubscribe(sub);
    EXPECT_EQ(g_calls.back(), "b.LateUpdate");
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].level, LogLevel::Error);
    // The context is the name of the object, not the id of the recorder, which is "a".
    EXPECT_EQ(logged[0].context, "thrower");
    EXPECT_NE(logged[0].message.find("boom"), std::string::npos);
}

TEST_F(LifecycleTest, ShutdownQuitsFirstThenDisablesAndDestroys) {
    auto* go = GameObject::Create("a");
    addRecorder(go, "a");
    eng.Step();
    g_calls.clear();
    eng.Shutdown();
    // Quit comes while the component is still enabled and alive.
    EXPECT_EQ(g_calls, (Calls{"a.Quit", "a.OnDisable", "a.OnDestroy"}));
}

TEST_F(LifecycleTest, ApplicationPauseIsBroadcastOncePerChange) {
    auto* go = GameObject::Create("a");
    addRecorder(go, "a");
    g_calls.clear();
    eng.SetApplicationPaused(true);
    // Already paused, so this call must send nothing.
    eng.SetApplicationPaused(true);
    eng.SetApplicationPaused(false);
    EXPECT_EQ(g_calls, (Calls{"a.Pause", "a.Resume"}));
}

TEST_F(LifecycleTest, ReparentingUnderInactiveParentDisables) {
    auto* off = GameObject::Create("off");
    off->SetActive(false);
    auto* go = GameObject::Create("a");
    addRecorder(go, "a");
    g_calls.clear();
    go->transform()->SetParent(off->transform());
    EXPECT_FALSE(go->activeInHierarchy());
    // The move alone switches the object off: nobody called SetActive on it. It is disabled, not
    // destroyed.
    EXPECT_EQ(g_calls, (Calls{"a.OnDisable"}));
}

TEST_F(LifecycleTest, PersistentObjectsSurviveSceneSwitch) {
    auto* keep = GameObject::Create("keep");
    auto* drop = GameObject::Create("drop");
    GameObject::DontDestroyOnLoad(keep);
    Ref<GameObject> hk(keep), hd(drop);
    Scene* s = SceneManager::GetActiveScene();
    SceneManager::UnloadScene(s);
    // Checked without a Step in between: unloading destroys the scene's objects at once, and only
    // the object marked to persist is left.
    EXPECT_TRUE(hk);
    EXPECT_FALSE(hd);
}

TEST_F(LifecycleTest, LookupsByTypeNameAndPath) {
    auto* root = GameObject::Create("Root");
    auto* mid = GameObject::Create("Mid", root->transform());
    auto* leaf = GameObject::Create("Leaf", mid->transform());
    leaf->SetTag("Player");
    auto* r = leaf->AddComponent<Recorder>();
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), r);
    EXPECT_EQ(r->GetComponentInParent<Recorder>(), r);
    // A path on a transform starts below it, while GameObject::Find takes the path from the root
    // object.
    EXPECT_EQ(root->transform()->Find("Mid/Leaf"), leaf->transform());
    EXPECT_EQ(GameObject::Find("Root/Mid/Leaf"), leaf);
    EXPECT_EQ(GameObject::FindWithTag("Player"), leaf);
    EXPECT_EQ(FindObjectOfType<Recorder>(), r);
    // Objects share the text of their names and tags: look-ups must still tell objects and texts apart.
    auto* twin = GameObject::Create("Twin");
    auto* twin2 = GameObject::Create("Twin");
    auto* renamed = GameObject::Create("Before");
    renamed->SetName("After");
    twin2->SetTag("Player");
    twin->SetTag("Enemy");
    twin->SetTag("Untagged");
    struct Case {
        const char* query;
        GameObject* byName;
        GameObject* byTag;
        size_t withTag;
    };
    // Of two equal names the older object wins, so "Twin" gives twin. "Player" is a tag on leaf
    // and twin2, hence 2, but nobody's name. "Before" and "Enemy" were replaced and must find
    // nothing. "Untagged" counts root, mid, twin and renamed, hence 4, with root the oldest.
    for (const Case& c :
         {Case{"Twin", twin, nullptr, 0}, Case{"Player", nullptr, leaf, 2}, Case{"After", renamed, nullptr, 0},
          Case{"Before", nullptr, nullptr, 0}, Case{"Enemy", nullptr, nullptr, 0},
          Case{"Never used", nullptr, nullptr, 0}, Case{"Untagged", nullptr, root, 4}}) {
        EXPECT_EQ(GameObject::Find(c.query), c.byName) << c.query;
        EXPECT_EQ(GameObject::FindWithTag(c.query), c.byTag) << c.query;
        EXPECT_EQ(GameObject::FindGameObjectsWithTag(c.query).size(), c.withTag) << c.query;
    }
    EXPECT_TRUE(twin2->CompareTag("Player"));
    EXPECT_EQ(twin->tag(), "Untagged");
    // Both names exist, but Mid lies under Root and not under Twin.
    EXPECT_EQ(GameObject::Find("Twin/Mid"), nullptr);
    twin->SetActive(false);
    EXPECT_EQ(GameObject::Find("Twin"), twin2);
    mid->SetActive(false);
    // Only the parent was switched off; leaf counts as inactive through it.
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(true), r);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Recorder>(true), r);
}

// Singletons are searched for before they exist; a remembered miss must give way as soon as one could be found.
TEST_F(LifecycleTest, ASearchThatFoundNothingFindsWhatComesLater) {
    // Both kinds of search miss first, so a remembered miss exists for each before anything is
    // created.
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(true), nullptr);
    auto* holder = GameObject::Create("holder");
    holder->SetActive(false);
    auto* r = holder->AddComponent<Recorder>();
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(FindObjectOfType<Recorder>(true), r);
    // Nothing is added here: activation alone has to end the remembered miss of the search for
    // active objects.
    holder->SetActive(true);
    EXPECT_EQ(FindObjectOfType<Recorder>(), r);
    DestroyImmediate(holder);
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    // A component added to an object that was there all along.
    auto* plain = GameObject::Create("plain");
    // This miss comes right before the add, so adding a component to an old object has to end it
    // too.
    EXPECT_EQ(FindObjectOfType<Recorder>(), nullptr);
    auto* late = plain->AddComponent<Recorder>();
    EXPECT_EQ(FindObjectOfType<Recorder>(), late);
}

// The searches by type read lists kept per concrete type; whatever is added, moved, deactivated or destroyed, they
// must give what the walk over every object in creation order (and its components in order) gives.
namespace search {
// Not a component itself: Right and Other share it without sharing a component base below
// Component. A search for it has to gather from several concrete types, and so does one for Base.
struct Tagged {
    virtual ~Tagged() = default;
};
struct Base : Behaviour {};
struct Left : Base {};
struct Right : Base, Tagged {};
struct Other : Component, Tagged {};

// The plain answer to compare with. It reads no list per type, and it skips dead objects and dead
// components, which can still be listed until their memory goes. A disabled component on an active
// object counts.
template <class T> std::vector<T*> walk(bool includeInactive) {
    std::vector<T*> out;
    for (GameObject* g : detail::allObjects()) {
        if (!g->alive() || (!includeInactive && !g->activeInHierarchy())) continue;
        for (auto& c : g->components())
            if (c->alive())
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

// The ASSERT macros leave only this function, so the caller has to ask for the failure itself.
// Order matters: the vectors are compared element by element, and the single search must give the
// first one.
template <class T> void expectSame(int step) {
    for (bool inactive : {false, true}) {
        const std::vector<T*> want = walk<T>(inactive);
        ASSERT_EQ(FindObjectsOfType<T>(inactive), want) << "step " << step << ", inactive " << inactive;
        ASSERT_EQ(FindObjectOfType<T>(inactive), want.empty() ? nullptr : want.front())
            << "step " << step << ", inactive " << inactive;
    }
}
} // namespace search

TEST_F(LifecycleTest, SearchesByTypeFindWhatTheWalkOverEveryObjectFinds) {
    using namespace search;
    // A fixed seed repeats the same changes in each run, so the step in a failure message can be
    // reached again.
    uint32_t seed = 12345;
    // The multiplication wraps at 32 bits. The lowest bits of such a generator repeat after short
    // cycles, so they are shifted out before the remainder. n must not be 0.
    auto next = [&](uint32_t n) {
        seed = seed * 1664525u + 1013904223u;
        return (seed >> 8) % n;
    };
    std::vector<Ref<GameObject>> objects;
    // Dropping dead handles first also removes children that went with their parent. The empty
    // check keeps next from dividing by 0.
    auto pick = [&]() -> GameObject* {
        std::erase_if(objects, [](const Ref<GameObject>& r) { return !r.get(); });
        return objects.empty() ? nullptr : objects[next(static_cast<uint32_t>(objects.size()))].get();
    };
    for (int step = 0; step < 1500; ++step) {
        GameObject* g = pick();
        // Two of ten values create objects, but only a third of value 6 destroys one, so the
        // population tends to grow. Values 8 and 9 fall to the default and run a frame.
        switch (next(10)) {
        case 0:
        case 1: // a new object, at the root or under an older one
            objects.emplace_back(GameObject::Create("o", g && next(2) ? g->transform() : nullptr));
            break;
        case 2: // a component on any object, older ones included
        case 3:
            if (g) {
                const uint32_t which = next(3);
                if (which == 0) g->AddComponent<Left>();
                if (which == 1) g->AddComponent<Right>();
                if (which == 2) g->AddComponent<Other>();
            }
            break;
        case 4:
            if (g) g->SetActive(!g->activeSelf());
            break;
        case 5: // a component destroyed now or at the end of the frame
            if (g && !g->components().empty()) {
                Component* c = g->components()[next(static_cast<uint32_t>(g->components().size()))].get();
                if (next(2))
                    DestroyImmediate(c);
                else
                    Destroy(c);
            }
            break;
        case 6: // an object (and its children) destroyed now or at the end of the frame
            if (g && next(3) == 0) {
                if (next(2))
                    DestroyImmediate(g);
                else
                    Destroy(g);
            }
            break;
        case 7: // reparented
            // An object must not go under itself or its own descendant, which would close the tree
            // into a loop.
            if (GameObject* to = pick(); g && to && to != g && !to->transform()->IsChildOf(g->transform()))
                g->transform()->SetParent(to->transform(), false);
            break;
        default: // frames pass: deferred destroys, lists packed
            eng.Step();
            break;
        }
        expectSame<Base>(step);
        expectSame<Left>(step);
        expectSame<Right>(step);
        expectSame<Other>(step);
        expectSame<Tagged>(step);
        expectSame<Component>(step);
        // Stops at the first mismatch; later steps would only repeat it.
        if (HasFatalFailure()) return;
    }
}

// Components without an Update of their own drop out of the loop; those with one keep being called, in order.
TEST_F(LifecycleTest, UpdatesKeepTheirOrderWhileComponentsWithoutOneDropOut) {
    struct Quiet : Component {};
    auto* go = GameObject::Create("go");
    std::vector<Recorder*> rs;
    // Quiet components sit before each recorder, so dropping them shifts the places of all three.
    for (const char* id : {"a", "b", "c"}) {
        go->AddComponent<Quiet>();
        rs.push_back(go->AddComponent<Recorder>());
        rs.back()->id = id;
    }
    eng.Run(2);
    g_calls.clear();
    rs[1]->SetEnabled(false);
    eng.Step();
    // b has to come back between a and c, not at the end of the loop.
    rs[1]->SetEnabled(true);
    go->AddComponent<Quiet>();
    eng.Step();
    std::vector<std::string> updates;
    // The leading dot matters: "b.LateUpdate" ends with "Update" but not with ".Update".
    for (const std::string& c : g_calls)
        if (c.ends_with(".Update")) updates.push_back(c);
    EXPECT_EQ(updates, (std::vector<std::string>{"a.Update", "c.Update", "a.Update", "b.Update", "c.Update"}));
}

TEST_F(LifecycleTest, WorldPlacementThroughParents) {
    auto* p = GameObject::Create("p");
    p->transform()->SetPosition({10, 0, 0});
    // A quarter turn about y takes the child's local (0, 0, 5) to (5, 0, 0); added to the parent's
    // (10, 0, 0) that gives x = 15 and z = 0.
    p->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    auto* c = GameObject::Create("c", p->transform());
    c->transform()->SetLocalPosition({0, 0, 5});
    Vector3 w = c->transform()->position();
    EXPECT_NEAR(w.x, 15, 1e-4);
    EXPECT_NEAR(w.z, 0, 1e-4);
    // With true the world place is kept. Keeping the local (0, 0, 5) instead would put x at 0.
    c->transform()->SetParent(nullptr, true);
    EXPECT_NEAR(c->transform()->position().x, 15, 1e-4);
}

} // namespace
