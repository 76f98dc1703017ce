/*
 * Checks the Animation component's bookkeeping: which states play, their times and weights, fades,
 * layers, queues, wrap modes and changes to the clip list. The fixture moves time by direct
 * Advance calls and leaves pose writing alone, so the tests read state values and not bones.
 * States are reached by name and handed out by reference, so a write to one acts on the player at
 * once. The last test builds the component from a JSON template instead, with its clips looked up
 * in the shared library.
 */
#include "AnimTestSupport.h"

#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/anim/ClipLibrary.h"

#include <gtest/gtest.h>

using namespace engine;
using animtest::clip;

namespace {

// A board-like clip list: run (1 s, loops), land (0.5 s, once), jump (0.5 s, once), lean (1 s, loops).
class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        go = GameObject::Create("Board");
        anim = go->AddComponent<Animation>();
        anim->AddClip(clip("run", 1, WrapMode::Loop));
        anim->AddClip(clip("land", 0.5f));
        anim->AddClip(clip("jump", 0.5f));
        anim->AddClip(clip("lean", 1, WrapMode::Loop));
    }
    // Indexing an unknown name logs a warning and yields a placeholder state, so a misspelt name
    // here reads a meaningless weight instead of failing outright.
    float weight(const char* name) { return (*anim)[name].weight; }
    // Several small steps are not the same as one large one: queues and fades are worked out on
    // each Advance, and some tests rely on where a step ends.
    void step(float seconds, int times = 1) {
        for (int i = 0; i < times; ++i)
            anim->Advance(seconds);
    }

    Engine eng;
    GameObject* go = nullptr;
    Animation* anim = nullptr;
};

TEST_F(AnimationTest, CrossFadeMovesWeightsLinearlyOverSeconds) {
    anim->Play("run");
    anim->CrossFade("lean", 0.5f);
    EXPECT_TRUE(anim->IsPlaying("lean"));
    // The new state plays from the start of the fade, but with no weight yet.
    EXPECT_FLOAT_EQ(weight("lean"), 0);
    struct Row {
        float run, lean;
    };
    // Each step is a quarter of the fade of 0.5 seconds, so a quarter of the weight moves over and
    // the two weights add up to 1.
    const Row rows[] = {{0.75f, 0.25f}, {0.5f, 0.5f}, {0.25f, 0.75f}};
    for (const Row& r : rows) {
        step(0.125f);
        EXPECT_NEAR(weight("run"), r.run, 1e-5f);
        EXPECT_NEAR(weight("lean"), r.lean, 1e-5f);
        EXPECT_TRUE(anim->IsPlaying("run"));
    }
    step(0.125f);
    EXPECT_FLOAT_EQ(weight("lean"), 1);
    EXPECT_FALSE(anim->IsPlaying("run")) << "a state faded out stops";
    EXPECT_FLOAT_EQ((*anim)["run"].time, 0) << "and is rewound";
}

TEST_F(AnimationTest, DefaultFadeIsAThirdOfASecond) {
    anim->Play("run");
    anim->CrossFade("lean");
    step(0.15f);
    // Half the weight after 0.15 seconds means a default fade of 0.3 seconds. A fade of a full
    // third would give 0.45, outside the tolerance.
    EXPECT_NEAR(weight("lean"), 0.5f, 1e-4f);
}

TEST_F(AnimationTest, PlayStopsItsLayerOrEverythingAndDoesNotRewind) {
    (*anim)["lean"].layer = 2;
    anim->Play("lean");
    // The two states sit on different layers, so this play leaves lean running. StopAll further
    // down reaches across layers.
    anim->Play("run");
    step(0.25f);
    EXPECT_TRUE(anim->IsPlaying("lean")) << "another layer";
    anim->Play("run");
    EXPECT_FLOAT_EQ((*anim)["run"].time, 0.25f) << "already playing: not rewound";
    anim->Play("jump", PlayMode::StopAll);
    EXPECT_FALSE(anim->IsPlaying("run"));
    EXPECT_FALSE(anim->IsPlaying("lean"));
    EXPECT_TRUE(anim->IsPlaying("jump"));
    EXPECT_FLOAT_EQ(weight("jump"), 1);
}

TEST_F(AnimationTest, QueuedClipStartsWhenThePreviousEnds) {
    anim->Play("land");
    anim->PlayQueued("run");
    // Three steps reach 0.375, short of the 0.5 seconds of land. The fourth ends it exactly, so
    // run starts within that step and still stands at 0.
    step(0.125f, 3);
    EXPECT_TRUE(anim->IsPlaying("land"));
    EXPECT_FALSE(anim->IsPlaying("run"));
    step(0.125f); // land reaches its end
    EXPECT_FALSE(anim->IsPlaying("land"));
    EXPECT_TRUE(anim->IsPlaying("run"));
    EXPECT_FLOAT_EQ((*anim)["run"].time, 0);
    EXPECT_FLOAT_EQ(weight("run"), 1);
}

TEST_F(AnimationTest, PlayNowQueuesNothing) {
    anim->Play("land");
    // PlayNow does not wait for land to end but replaces it at once.
    anim->PlayQueued("jump", QueueMode::PlayNow);
    EXPECT_TRUE(anim->IsPlaying("jump"));
    EXPECT_FALSE(anim->IsPlaying("land"));
    anim->CrossFadeQueued("run", 0.2f, QueueMode::PlayNow);
    EXPECT_TRUE(anim->IsPlaying("run"));
}

TEST_F(AnimationTest, CrossFadeQueuedFadesSoThatTheFadeEndsWithThePreviousClip) {
    anim->Play("land");
    anim->CrossFadeQueued("run", 0.2f);
    step(0.25f);
    EXPECT_FALSE(anim->IsPlaying("run"));
    // The fade starts once the time left is no longer than the fade: 0.5 - 0.3 = 0.2. Weights are
    // even 0.1 seconds later, and at 0.5 land ends just as run reaches full weight.
    step(0.05f); // 0.2 s left
    ASSERT_TRUE(anim->IsPlaying("run"));
    EXPECT_FLOAT_EQ(weight("run"), 0);
    step(0.1f);
    EXPECT_NEAR(weight("run"), 0.5f, 1e-4f);
    EXPECT_NEAR(weight("land"), 0.5f, 1e-4f);
    step(0.1f);
    EXPECT_FALSE(anim->IsPlaying("land"));
    EXPECT_NEAR(weight("run"), 1, 1e-4f);
}

TEST_F(AnimationTest, QueuesWaitBehindClipsThatNeverEndAndPlayCancelsThem) {
    anim->Play("run");
    anim->PlayQueued("jump");
    // Five seconds pass, but run loops and never ends, so jump keeps waiting.
    step(0.5f, 10);
    EXPECT_FALSE(anim->IsPlaying("jump"));
    // A play of the layer forgets what was queued for it.
    anim->Play("land");
    // The 0.9 seconds run past the end of land. Had jump stayed in the queue, it would have
    // started there.
    step(0.3f, 3);
    EXPECT_FALSE(anim->IsPlaying("jump"));
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, QueuesRunInOrderAndReplayTheSameClip) {
    // Jump is also queued while it plays. That entry has to wait its turn behind land and then
    // start again from 0.
    anim->Play("jump");
    anim->PlayQueued("land");
    anim->PlayQueued("jump");
    anim->PlayQueued("run");
    const char* expected[] = {"land", "jump", "run"};
    for (const char* name : expected) {
        // Each step is as long as the clip playing, so it ends that clip exactly and leaves the
        // next one at time 0.
        step(0.5f);
        EXPECT_TRUE(anim->IsPlaying(name)) << name;
        EXPECT_FLOAT_EQ((*anim)[name].time, 0) << name;
    }
}

TEST_F(AnimationTest, PerStateSpeedTimeWeightAndWrapMode) {
    AnimationState& run = (*anim)["run"];
    anim->Play("run");
    run.speed = 2;
    // Speed scales the step: 0.2 seconds at speed 2 advance the state by 0.4.
    step(0.2f);
    EXPECT_NEAR(run.time, 0.4f, 1e-5f);
    run.SetNormalizedTime(0.75f);
    EXPECT_FLOAT_EQ(run.time, 0.75f);
    // Adds 0.5 * 2 = 1 to 0.75. The time keeps the whole loops, while sampleTime is wrapped back
    // into the clip.
    step(0.5f);
    EXPECT_NEAR(run.normalizedTime(), 1.75f, 1e-5f) << "loops keep counting";
    EXPECT_NEAR(run.sampleTime(), 0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(run.normalizedSpeed(), 2);
    run.weight = 0.3f;
    step(0.1f);
    EXPECT_FLOAT_EQ(run.weight, 0.3f) << "no fade: a weight set stays";
    // A state set to Once ends although its clip loops; ClampForever keeps the end pose playing.
    run.wrapMode = WrapMode::Once;
    // At speed 2 the next step goes from 0.9 to 1.1, past the end, so the state is disabled and
    // rewound.
    run.time = 0.9f;
    step(0.1f);
    EXPECT_FALSE(run.enabled);
    EXPECT_FLOAT_EQ(run.time, 0);
    AnimationState& land = (*anim)["land"];
    land.wrapMode = WrapMode::ClampForever;
    anim->Play("land");
    // Twice the clip's length passes; the state stays enabled, and its sample time is held at the
    // end, 0.5.
    step(1);
    EXPECT_TRUE(land.enabled);
    EXPECT_FLOAT_EQ(land.sampleTime(), 0.5f);
    EXPECT_FLOAT_EQ(land.length(), 0.5f);
    EXPECT_EQ(land.name(), "land");
}

TEST_F(AnimationTest, EnablingAStateDirectlyBlendsItOverOthers) {
    anim->Play("run");
    AnimationState& jump = (*anim)["jump"];
    jump.layer = 4;
    // A state without weight still plays: its time advances below although it adds nothing to the
    // blend.
    jump.weight = 0;
    jump.enabled = true;
    step(0.1f);
    EXPECT_TRUE(anim->IsPlaying("run"));
    EXPECT_NEAR(jump.time, 0.1f, 1e-6f);
    anim->Blend("jump", 0.6f, 0.2f);
    // Half of the 0.2 seconds have passed, so the weight is half of 0.6. The step after it is
    // longer than the time left, and the weight stops at the target. Jump is then at 0.4, still
    // short of its end.
    step(0.1f);
    EXPECT_NEAR(jump.weight, 0.3f, 1e-5f);
    step(0.2f);
    EXPECT_NEAR(jump.weight, 0.6f, 1e-5f);
    EXPECT_TRUE(anim->IsPlaying("run")) << "Blend fades nothing else";
}

TEST_F(AnimationTest, ClipsAreAddedAndRemovedAtRunTime) {
    EXPECT_EQ(anim->GetClipCount(), 4);
    auto grind = clip("grind", 1, WrapMode::Loop);
    // The given name takes the place of the clip's own, and adding a clip does not start it.
    anim->AddClip(grind, "grind_board");
    EXPECT_EQ(anim->GetClip("grind_board"), grind);
    EXPECT_FALSE(anim->IsPlaying("grind_board"));
    EXPECT_TRUE(anim->Play("grind_board"));
    anim->RemoveClip("grind_board");
    EXPECT_EQ(anim->GetClip("grind_board"), nullptr);
    EXPECT_FALSE(anim->isPlaying());
    // The same clip under two names; removing by clip removes both.
    anim->AddClip(grind);
    anim->AddClip(grind, "grind2");
    // Both entries go at once, which brings the count back to the four of the setup.
    anim->RemoveClip(grind);
    EXPECT_EQ(anim->GetClipCount(), 4);
    // A name in use gets the new clip.
    auto longRun = clip("run", 3, WrapMode::Loop);
    anim->AddClip(longRun);
    EXPECT_FLOAT_EQ((*anim)["run"].length(), 3);

    // The two warnings come from Play and from the index operator. GetState just returns null, so
    // it is the one to use when a name may be absent.
    const int warnings = Log::WarningCount();
    EXPECT_FALSE(anim->Play("grind_board"));
    AnimationState& missing = (*anim)["grind_board"];
    missing.speed = 5; // goes nowhere
    EXPECT_EQ(anim->GetState("grind_board"), nullptr);
    EXPECT_EQ(Log::WarningCount() - warnings, 2);
}

TEST_F(AnimationTest, StopRewindsAndForgetsTheQueue) {
    anim->Play("land");
    anim->PlayQueued("run");
    step(0.2f);
    anim->Stop();
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_FLOAT_EQ((*anim)["land"].time, 0);
    // Longer than land would have needed to finish, so a queue that survived Stop would have
    // started run by now.
    step(1);
    EXPECT_FALSE(anim->IsPlaying("run"));
    anim->Play("run");
    // StopAll ends run, so stopping lean by name leaves nothing playing.
    anim->Play("lean", PlayMode::StopAll);
    anim->Stop("lean");
    EXPECT_FALSE(anim->isPlaying());
}

TEST(AnimationFieldsTest, TemplateClipsPlayTheDefaultAutomatically) {
    Engine eng;
    ClipLibrary::Clear();
    // The clips must be in the library before the template is instantiated, since the template
    // refers to them by name.
    ClipLibrary::Add(clip("tpl_spin", 1, WrapMode::Loop));
    ClipLibrary::Add(clip("tpl_open", 0.5f));
    auto t = std::make_shared<Template>(nlohmann::json::parse(R"({
        "name": "Gate",
        "components": [{"type": "Animation", "clip": "tpl_spin", "clips": ["tpl_open"], "wrapMode": "Default"}]})"),
                                        "test");
    GameObject* go = Instantiate(t);
    ASSERT_TRUE(go);
    Animation* a = go->GetComponent<Animation>();
    ASSERT_TRUE(a);
    // The clip given as "clip" is the default and plays right after Instantiate, with no frame
    // run. It also counts as a list entry beside the one in "clips", hence two.
    EXPECT_TRUE(a->IsPlaying("tpl_spin"));
    EXPECT_EQ(a->GetClipCount(), 2);
    // Without automatic play nothing starts.
    auto t2 = std::make_shared<Template>(nlohmann::json::parse(R"({
        "components": [{"type": "Animation", "clip": "tpl_spin", "playAutomatically": false}]})"),
                                         "test");
    GameObject* go2 = Instantiate(t2);
    ASSERT_TRUE(go2);
    EXPECT_FALSE(go2->GetComponent<Animation>()->isPlaying());
    ClipLibrary::Clear();
}

} // namespace
