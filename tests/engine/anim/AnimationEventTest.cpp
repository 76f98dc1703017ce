/*
 * Checks which clip events reach the receivers on an animated object, in what order and with what
 * values. Each case runs twice, once on Animation and once on Animator, through a small common
 * interface. Clips get their events first, then a player plays them, and time moves by explicit
 * Advance calls instead of engine frames. Every delivery ends in a recorder on the same object,
 * whose hook lets a test act in the middle of a delivery.
 */
#include "AnimTestSupport.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

using namespace engine;
using animtest::clip;
using animtest::EventRecorder;

namespace {

// Either player type behind one interface, so that the event cases run on both.
struct Player {
    // The fixture deletes the wrapper through this base. That frees the wrapper alone: the
    // component it points to was added to the game object and is not deleted here.
    virtual ~Player() = default;
    virtual void add(std::shared_ptr<AnimationClip> c) = 0;
    virtual void play(const std::string& name) = 0;
    virtual AnimationDriver* driver() = 0;
};

// Wraps Animation. Clips are listed under their own names, and playing a clip that already runs
// does not rewind it, so a test that needs a fresh start must leave the clip first.
struct LegacyPlayer : Player {
    explicit LegacyPlayer(GameObject* go) : a(go->AddComponent<Animation>()) {}
    void add(std::shared_ptr<AnimationClip> c) override { a->AddClip(std::move(c)); }
    void play(const std::string& name) override { a->Play(name); }
    AnimationDriver* driver() override { return a; }
    Animation* a;
};

struct AnimatorPlayer : Player {
    explicit AnimatorPlayer(GameObject* go) : a(go->AddComponent<Animator>()) {}
    void add(std::shared_ptr<AnimationClip> c) override { a->AddState(std::move(c)); }
    // Layer 0 and time 0 are given explicitly, so the state starts from its beginning. The request
    // is taken up by the next Advance, not inside this call.
    void play(const std::string& name) override { a->Play(name, 0, 0); }
    AnimationDriver* driver() override { return a; }
    Animator* a;
};

std::unique_ptr<Player> makePlayer(bool legacy, GameObject* go) {
    if (legacy) return std::make_unique<LegacyPlayer>(go);
    return std::make_unique<AnimatorPlayer>(go);
}

// Each test gets one object with a recorder and the player chosen by the parameter: true for
// Animation, false for Animator.
class AnimationEventTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        go = GameObject::Create("Runner");
        recorder = go->AddComponent<EventRecorder>();
        player = makePlayer(GetParam(), go);
        // This clip is added first, and an Animator runs its first state without being told to.
        // Tests that count events of this clip therefore have to restart it themselves.
        auto loop = clip("run", 1, WrapMode::Loop);
        loop->AddEvent(0, "start").AddEvent(0.25f, "step");
        player->add(loop);
        auto once = clip("jump", 0.5f);
        // The event sits exactly at the clip's end, so it is heard only if the end counts as
        // passed.
        once->AddEvent(0.5f, "land");
        player->add(once);
    }
    int count(const std::string& name) {
        return static_cast<int>(std::count(recorder->names.begin(), recorder->names.end(), name));
    }

    // Declared ahead of the player wrapper, so the engine is built before the objects made in
    // SetUp and destroyed after the wrapper.
    Engine eng;
    GameObject* go = nullptr;
    EventRecorder* recorder = nullptr;
    std::unique_ptr<Player> player;
};

TEST_P(AnimationEventTest, LoopingClipsFireEachEventOncePerLoopWhateverTheStep) {
    struct Stepping {
        float dt;
        int steps;
    };
    // Each row adds up to three seconds, for example 48 * 0.0625. All the step sizes are exact in
    // binary, so the sum lands on 3 exactly and the start event of the fourth loop is included.
    const Stepping cases[] = {{0.0625f, 48}, {0.25f, 12}, {3.0f, 1}, {1.0f, 3}};
    for (const Stepping& s : cases) {
        SCOPED_TRACE("dt " + std::to_string(s.dt));
        recorder->names.clear();
        player->play("jump"); // leave run, so that it starts afresh
        // A zero step makes the switch to jump take effect before run is requested again. Whatever
        // was recorded up to then is cleared afterwards, so the counts cover the three seconds
        // alone.
        player->driver()->Advance(0);
        recorder->names.clear();
        player->play("run");
        for (int i = 0; i < s.steps; ++i)
            player->driver()->Advance(s.dt);
        // Three seconds: the start at 0, 1, 2 and 3, the step at 0.25, 1.25 and 2.25.
        EXPECT_EQ(count("start"), 4);
        EXPECT_EQ(count("step"), 3);
    }
}

TEST_P(AnimationEventTest, ClipsThatEndFireTheirEventsOnce) {
    player->play("jump");
    player->driver()->Advance(0.25f);
    EXPECT_EQ(count("land"), 0);
    // Ten times the clip's length in one step must still fire land once, and the step after it
    // must add nothing.
    player->driver()->Advance(5);
    player->driver()->Advance(5);
    EXPECT_EQ(count("land"), 1);
}

TEST_P(AnimationEventTest, EventsSayWhereTheyCameFrom) {
    auto c = clip("wave", 1, WrapMode::Loop);
    c->AddEvent(0.5f, "Hand", "left", 1.5f, 7);
    player->add(c);
    player->play("wave");
    player->driver()->Advance(0.6f);
    ASSERT_EQ(recorder->events.size(), 1u);
    const AnimationEvent& e = recorder->events[0];
    EXPECT_EQ(e.functionName, "Hand");
    EXPECT_EQ(e.stringParameter, "left");
    EXPECT_FLOAT_EQ(e.floatParameter, 1.5f);
    EXPECT_EQ(e.intParameter, 7);
    // This is the event's position in the clip, not the playback time of 0.6 reached by the step.
    EXPECT_FLOAT_EQ(e.time, 0.5f);
    // The two players describe the source differently: Animation supplies a state pointer,
    // Animator a layer and a state info.
    if (GetParam()) {
        EXPECT_TRUE(e.isFiredByLegacy());
        ASSERT_TRUE(e.animationState);
        EXPECT_EQ(e.animationState->name(), "wave");
    } else {
        EXPECT_TRUE(e.isFiredByAnimator());
        EXPECT_EQ(e.layer, 0);
        EXPECT_TRUE(e.animatorStateInfo.IsName("wave"));
    }
}

TEST_P(AnimationEventTest, AFailingReceiverIsLoggedAndTheOthersStillHearIt) {
    struct Thrower : Component, IAnimationEventReceiver {
        void OnAnimationEvent(const AnimationEvent&) override { throw std::runtime_error("boom"); }
    };
    // Added between the two recorders, so that one receiver precedes the throwing one and another
    // follows it.
    go->AddComponent<Thrower>();
    auto* second = go->AddComponent<EventRecorder>();
    GameObject* child = GameObject::Create("Child", go->transform());
    auto* onChild = child->AddComponent<EventRecorder>();
    const int errors = Log::ErrorCount();
    player->play("run");
    player->driver()->Advance(0.3f);
    EXPECT_EQ(Log::ErrorCount() - errors, 2); // start and step
    EXPECT_EQ(recorder->names, (std::vector<std::string>{"start", "step"}));
    EXPECT_EQ(second->names, recorder->names);
    EXPECT_TRUE(onChild->names.empty()) << "only the animated object's components";
}

TEST_P(AnimationEventTest, ReceiversMayChangeOrDestroyThePlayer) {
    recorder->hook = [&](const AnimationEvent& e) {
        if (e.functionName == "start") player->play("jump");
    };
    player->play("run");
    player->driver()->Advance(0.3f);
    // Both events of the step were collected before the receiver switched clips.
    EXPECT_EQ(recorder->names, (std::vector<std::string>{"start", "step"}));
    recorder->names.clear();
    // Without the destruction, 2.6 seconds of run would pass six events: start at 0, 1 and 2, step
    // at 0.25, 1.25 and 2.25. The first one destroys the object, so the other five must be
    // dropped.
    recorder->hook = [&](const AnimationEvent&) { DestroyImmediate(go); };
    player->play("run");
    player->driver()->Advance(2.6f);
    EXPECT_EQ(recorder->names.size(), 1u) << "nothing is delivered once the object is gone";
}

// Later events reuse the storage of delivered ones: each is heard once, with its own values only, also when a
// receiver steps the player again while it hears one.
TEST_P(AnimationEventTest, LaterEventsCarryOnlyTheirOwnValues) {
    auto c = clip("wave", 1, WrapMode::Loop);
    // Hand sets all its parameters and Foot none, so a value left over from Hand would show up in
    // Foot.
    c->AddEvent(0.25f, "Hand", "a parameter longer than a short string", 1.5f, 7).AddEvent(0.5f, "Foot");
    player->add(c);
    player->play("wave");
    bool stepAgain = true;
    recorder->hook = [&](const AnimationEvent& e) {
        if (e.functionName != "Hand" || !stepAgain) return;
        // Cleared before stepping, so the second Hand does not step again. The nested step goes
        // from 0.3 to 0.6 and passes Foot at 0.5; the last step goes on to 1.6 and passes Hand at
        // 1.25 and Foot at 1.5.
        stepAgain = false;
        player->driver()->Advance(0.3f); // passes the foot while the hand is heard
    };
    player->driver()->Advance(0.3f);
    player->driver()->Advance(1.0f);
    ASSERT_EQ(recorder->names, (std::vector<std::string>{"Hand", "Foot", "Hand", "Foot"}));
    for (const AnimationEvent& e : recorder->events) {
        SCOPED_TRACE(e.functionName + " at " + std::to_string(e.time));
        const bool hand = e.functionName == "Hand";
        EXPECT_EQ(e.stringParameter, hand ? "a parameter longer than a short string" : "");
        EXPECT_FLOAT_EQ(e.floatParameter, hand ? 1.5f : 0);
        EXPECT_EQ(e.intParameter, hand ? 7 : 0);
        EXPECT_FLOAT_EQ(e.time, hand ? 0.25f : 0.5f);
        if (!GetParam()) EXPECT_TRUE(e.animatorStateInfo.IsName("wave"));
    }
}

// The generator puts the player's name into the test name, so a failure shows which of the two it
// concerns.
INSTANTIATE_TEST_SUITE_P(Players, AnimationEventTest, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "Animation" : "Animator"; });

} // namespace
