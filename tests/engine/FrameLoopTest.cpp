#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> g_calls;

struct Counter : Behaviour {
    int id = 0;
    std::function<void(Counter&)> onUpdate;
    void Update() override {
        g_calls.push_back("U" + std::to_string(id));
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { g_calls.push_back("L" + std::to_string(id)); }
    void OnApplicationPause(bool) override { g_calls.push_back("P" + std::to_string(id)); }
};

class FrameLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_calls.clear();
        Log::SetConsole(false);
    }
    void TearDown() override { Log::SetConsole(true); }

    // One counter per object, so that whole objects can be switched off or destroyed too. More than a word of
    // slots, so that the loop crosses word boundaries.
    void make(int n) {
        for (int i = 0; i < n; ++i) {
            auto* c = GameObject::Create("o" + std::to_string(i))->AddComponent<Counter>();
            c->id = i;
            counters.push_back(c);
        }
        eng.Run(2); // everyone started
        g_calls.clear();
    }
    // The calls of one step whose names start with the prefix.
    std::vector<std::string> step(char prefix) {
        g_calls.clear();
        eng.Step();
        std::vector<std::string> out;
        for (auto& s : g_calls)
            if (s[0] == prefix) out.push_back(s);
        return out;
    }
    static std::vector<std::string> expected(char prefix, const std::vector<int>& ids) {
        std::vector<std::string> out;
        for (int i : ids) out.push_back(prefix + std::to_string(i));
        return out;
    }

    Engine eng;
    std::vector<Counter*> counters;
};

// A change made by one component's Update to another component is seen as if every component were checked in
// turn: one still ahead in the order sees it this frame, one already passed sees it next frame.
TEST_F(FrameLoopTest, ChangesMadeDuringUpdateTakeEffectAsIfEveryComponentWereCheckedInTurn) {
    enum Action { Disable, Enable, DestroyNow, DestroyAtEnd, Deactivate, Activate };
    struct Case {
        const char* what;
        int actor, target;
        Action action;
        bool updatedNow, lateNow, updatedNext;
    };
    const Case cases[] = {
        {"a later one disabled", 5, 100, Disable, false, false, false},
        {"an earlier one disabled", 100, 5, Disable, true, false, false},
        {"a later one enabled again", 5, 100, Enable, true, true, true},
        {"an earlier one enabled again", 100, 5, Enable, false, true, true},
        {"the next in the same word disabled", 70, 71, Disable, false, false, false},
        {"the first of the next word enabled again", 63, 64, Enable, true, true, true},
        {"a later one destroyed at once", 5, 100, DestroyNow, false, false, false},
        {"a later one destroyed at the end of the frame", 5, 100, DestroyAtEnd, true, true, false},
        {"a later object switched off", 3, 140, Deactivate, false, false, false},
        {"a later object switched on again", 3, 140, Activate, true, true, true},
        {"an earlier object switched on again", 140, 3, Activate, false, true, true},
        {"itself disabled", 64, 64, Disable, true, false, false},
        {"itself destroyed at once", 63, 63, DestroyNow, true, false, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A clean world for each case.
        for (GameObject* g : std::vector<GameObject*>(eng.world().objects())) DestroyImmediate(g);
        counters.clear();
        make(150);
        Counter* target = counters[static_cast<size_t>(k.target)];
        if (k.action == Enable) target->SetEnabled(false);
        if (k.action == Activate) target->gameObject()->SetActive(false);
        if (k.action == Enable || k.action == Activate) eng.Step();
        bool done = false;
        counters[static_cast<size_t>(k.actor)]->onUpdate = [&](Counter&) {
            if (done) return;
            done = true;
            switch (k.action) {
            case Disable: target->SetEnabled(false); break;
            case Enable: target->SetEnabled(true); break;
            case DestroyNow: DestroyImmediate(target->gameObject()); break;
            case DestroyAtEnd: Destroy(target->gameObject()); break;
            case Deactivate: target->gameObject()->SetActive(false); break;
            case Activate: target->gameObject()->SetActive(true); break;
            }
        };
        auto all = [&](bool withTarget) {
            std::vector<int> ids;
            for (int i = 0; i < 150; ++i)
                if (i != k.target || withTarget) ids.push_back(i);
            return ids;
        };
        g_calls.clear();
        eng.Step();
        std::vector<std::string> updates, lates;
        for (auto& s : g_calls) (s[0] == 'U' ? updates : lates).push_back(s);
        EXPECT_EQ(updates, expected('U', all(k.updatedNow)));
        EXPECT_EQ(lates, expected('L', all(k.lateNow)));
        EXPECT_EQ(step('U'), expected('U', all(k.updatedNext)));
    }
}

// With thousands of idle components and a few due ones far apart, the loop still finds every due one, also one
// that an earlier one switches on in a long idle stretch, or after the last due one of a stretch was switched off;
// and again once the lists were packed.
TEST_F(FrameLoopTest, AmongThousandsOfIdleComponentsEveryDueOneIsFound) {
    enum Action { Disable, Enable, Activate };
    struct Case {
        const char* what;
        int actor, target;
        Action action;
        bool updatedNow, updatedNext;
    };
    const int n = 9000;
    const std::vector<int> base = {5, 4000, 8500, 8501};
    const Case cases[] = {
        {"one far ahead in an idle stretch enabled", 5, 6000, Enable, true, true},
        {"the only due one of its stretch disabled", 5, 4000, Disable, false, false},
        {"one of two due in a word disabled", 5, 8501, Disable, false, false},
        {"itself, the only due one of its stretch, disabled", 4000, 4000, Disable, true, false},
        {"the first of the last stretch enabled", 4000, 8192, Enable, true, true},
        {"the very last one enabled", 8500, 8999, Enable, true, true},
        {"the last of a stretch enabled", 5, 4095, Enable, true, true},
        {"an earlier one in an idle stretch enabled", 8500, 4096, Enable, false, true},
        {"an object far ahead switched on", 5, 7000, Activate, true, true},
    };
    auto rebuild = [&] {
        for (GameObject* g : std::vector<GameObject*>(eng.world().objects()))
            DestroyImmediate(g);
        counters.clear();
        make(n);
        for (int i = 0; i < n; ++i)
            if (std::find(base.begin(), base.end(), i) == base.end())
                counters[static_cast<size_t>(i)]->SetEnabled(false);
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        rebuild();
        Counter* target = counters[static_cast<size_t>(k.target)];
        if (k.action == Activate) {
            target->SetEnabled(true);
            target->gameObject()->SetActive(false);
        }
        bool done = false;
        counters[static_cast<size_t>(k.actor)]->onUpdate = [&](Counter&) {
            if (done) return;
            done = true;
            if (k.action == Disable) target->SetEnabled(false);
            if (k.action == Enable) target->SetEnabled(true);
            if (k.action == Activate) target->gameObject()->SetActive(true);
        };
        auto with = [&](bool withTarget) {
            std::vector<int> ids;
            for (int i : base)
                if (i != k.target) ids.push_back(i);
            if (withTarget) ids.push_back(k.target);
            std::sort(ids.begin(), ids.end());
            return ids;
        };
        EXPECT_EQ(step('U'), expected('U', with(k.updatedNow)));
        EXPECT_EQ(step('U'), expected('U', with(k.updatedNext)));
    }
    // Most objects destroyed: the lists are packed at the end of the frame, and the bits follow the survivors.
    rebuild();
    for (int i = 0; i < n; ++i)
        if (i % 1000 != 0 && i != 5 && i != 8500 && i != 8501) Destroy(counters[static_cast<size_t>(i)]->gameObject());
    eng.Step();
    counters[3000]->SetEnabled(true);
    EXPECT_EQ(step('U'), expected('U', {5, 3000, 4000, 8500, 8501}));
    EXPECT_EQ(step('L'), expected('L', {5, 3000, 4000, 8500, 8501}));
}

// Once most of the components are gone their lists are packed; the survivors keep their order, and switching them
// on and off afterwards still reaches the right ones.
TEST_F(FrameLoopTest, SurvivorsOfManyDestroysKeepTheirOrderAndState) {
    make(200);
    counters[150]->SetEnabled(false);
    counters[190]->SetEnabled(false);
    std::vector<int> alive;
    for (int i = 0; i < 200; ++i) {
        if (i < 160 && i % 10 != 0)
            Destroy(counters[static_cast<size_t>(i)]->gameObject());
        else
            alive.push_back(i);
    }
    eng.Step();
    counters[150]->SetEnabled(true);
    counters[195]->SetEnabled(false);
    auto* fresh = GameObject::Create("fresh")->AddComponent<Counter>();
    fresh->id = 200;
    std::vector<int> running;
    for (int i : alive)
        if (i != 190 && i != 195) running.push_back(i);
    running.push_back(200); // the newcomer last
    EXPECT_EQ(step('U'), expected('U', running));
    EXPECT_EQ(step('L'), expected('L', running));
    // Disabled components still hear the application events, in creation order.
    g_calls.clear();
    eng.SetApplicationPaused(true);
    alive.push_back(200);
    EXPECT_EQ(g_calls, expected('P', alive));
    EXPECT_EQ(eng.world().liveObjectCount(), alive.size());
}

// Objects destroyed in any order, whole trees or single children, leave the others in creation order.
TEST_F(FrameLoopTest, DestroyedObjectsLeaveTheOthersInCreationOrder) {
    std::vector<GameObject*> objs;
    for (int i = 0; i < 10; ++i) {
        Transform* parent = (i == 3 || i == 4) ? objs[2]->transform() : (i == 8 ? objs[7]->transform() : nullptr);
        objs.push_back(GameObject::Create("o" + std::to_string(i), parent));
    }
    auto names = [&] {
        std::vector<std::string> out;
        for (GameObject* g : eng.world().objects()) out.push_back(g->name());
        return out;
    };
    Destroy(objs[8]);
    DestroyImmediate(objs[2]); // with its children 3 and 4
    Destroy(objs[0]);
    eng.Step();
    EXPECT_EQ(names(), (std::vector<std::string>{"o1", "o5", "o6", "o7", "o9"}));
    auto* late = GameObject::Create("late");
    DestroyImmediate(objs[9]);
    Destroy(objs[1]);
    eng.Step();
    EXPECT_EQ(names(), (std::vector<std::string>{"o5", "o6", "o7", "late"}));
    EXPECT_EQ(objs[7]->transform()->childCount(), 0);
    EXPECT_EQ(GameObject::Find("late"), late);
    EXPECT_EQ(eng.world().liveObjectCount(), 4u);
}

// Delayed destroys fall due in the frame their time is reached, whatever order they were asked in; one asked for
// while others are carried out waits for the next frame.
TEST_F(FrameLoopTest, DelayedDestroysFallDueInTheirOwnFrame) {
    struct Case {
        const char* what;
        float delay;
        int goneAfterStep;
    };
    const Case cases[] = {
        {"far", 0.09f, 6},      // 5.4 frames
        {"at once", 0.0f, 1},
        {"near", 0.025f, 2},    // 1.5 frames
        {"far, as a component", 0.09f, 6},
        {"nearer than the first", 0.04f, 3},
    };
    struct OnDestroyHook : Component {
        std::function<void()> fn;
        void OnDestroy() override {
            if (fn) fn();
        }
    };
    std::vector<Ref<Object>> handles;
    for (const Case& k : cases) {
        auto* go = GameObject::Create(k.what);
        if (std::string(k.what).ends_with("component")) {
            auto* c = go->AddComponent<Counter>();
            handles.emplace_back(c);
            Destroy(c, k.delay);
        } else {
            handles.emplace_back(go);
            Destroy(go, k.delay);
        }
    }
    // Destroying "at once" asks for another destroy, which waits for the frame after.
    auto* chained = GameObject::Create("chained");
    Ref<Object> chainedHandle(chained);
    static_cast<GameObject*>(handles[1].get())->AddComponent<OnDestroyHook>()->fn = [chained] { Destroy(chained); };
    std::vector<int> goneAt(std::size(cases), 0);
    int chainedGoneAt = 0;
    for (int frame = 1; frame <= 8; ++frame) {
        eng.Step();
        for (size_t i = 0; i < handles.size(); ++i)
            if (!handles[i] && goneAt[i] == 0) goneAt[i] = frame;
        if (!chainedHandle && chainedGoneAt == 0) chainedGoneAt = frame;
    }
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(goneAt[i], cases[i].goneAfterStep) << cases[i].what;
    EXPECT_EQ(chainedGoneAt, 2);
}

// A search over inactive objects too that found nothing looks only at what was attached since, and still answers
// as a search of every object would: the first in creation order of the objects, also while one is being destroyed.
TEST_F(FrameLoopTest, ASearchThatMissedStillAnswersAsAFullSearch) {
    struct Sought : Component {
        std::function<void(Sought*)> onDestroy;
        void OnDestroy() override {
            if (onDestroy) onDestroy(this);
        }
    };
    struct Other : Component {};
    auto* older = GameObject::Create("older");
    auto* newer = GameObject::Create("newer");
    newer->SetActive(false);
    EXPECT_EQ(FindObjectOfType<Sought>(true), nullptr);
    for (int i = 0; i < 100; ++i) GameObject::Create("filler")->AddComponent<Other>();
    EXPECT_EQ(FindObjectOfType<Sought>(true), nullptr);

    // Attached to the newer object first, then to the older one: the older object's comes first.
    auto* onNewer = newer->AddComponent<Sought>();
    auto* onOlder = older->AddComponent<Sought>();
    EXPECT_EQ(FindObjectOfType<Sought>(true), onOlder);
    DestroyImmediate(onOlder);
    EXPECT_EQ(FindObjectOfType<Sought>(true), onNewer);
    DestroyImmediate(onNewer);
    EXPECT_EQ(FindObjectOfType<Sought>(true), nullptr);

    // While its OnDestroy runs a component is still found.
    Sought* seen = nullptr;
    auto* dying = older->AddComponent<Sought>();
    dying->onDestroy = [&](Sought*) { seen = FindObjectOfType<Sought>(true); };
    DestroyImmediate(dying);
    EXPECT_EQ(seen, dying);
    EXPECT_EQ(FindObjectOfType<Sought>(true), nullptr);

    // After most components are gone and the lists are packed.
    for (GameObject* g : std::vector<GameObject*>(eng.world().objects()))
        if (g->name() == "filler") Destroy(g);
    eng.Step();
    EXPECT_EQ(FindObjectOfType<Sought>(true), nullptr);
    auto* afterPack = GameObject::Create("late")->AddComponent<Sought>();
    EXPECT_EQ(FindObjectOfType<Sought>(true), afterPack);
}

} // namespace
