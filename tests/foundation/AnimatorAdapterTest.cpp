// The clip-name animation proxy over the state-machine animator.

#include "foundation/AnimatorAdapter.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

using Framework::AnimationProxy::AnimatorAdapter;

namespace {

std::shared_ptr<engine::AnimationClip> clip(const std::string& name, float length, bool loop) {
    auto c = std::make_shared<engine::AnimationClip>(name);
    c->wrapMode = loop ? engine::WrapMode::Loop : engine::WrapMode::Once;
    c->SetLength(length);
    return c;
}

class AnimatorAdapterTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        eng = std::make_unique<engine::Engine>();
        go = engine::GameObject::Create("Runner");
        animator = go->AddComponent<engine::Animator>();
        animator->AddState(clip("run", 1.0f, true));
        animator->AddState(clip("idle", 2.0f, true));
        animator->AddState(clip("jump", 0.5f, false));
        adapter = go->AddComponent<AnimatorAdapter>();
        eng->Step(); // the animator enters its first state
    }
    void TearDown() override {
        eng.reset();
        engine::Log::SetConsole(true);
    }
    engine::AnimatorStateInfo current() { return animator->GetCurrentAnimatorStateInfo(0); }

    std::unique_ptr<engine::Engine> eng;
    engine::GameObject* go = nullptr;
    engine::Animator* animator = nullptr;
    AnimatorAdapter* adapter = nullptr;
};

} // namespace

TEST_F(AnimatorAdapterTest, PlaysAndCrossFadesByNameWithTheStateLastAskedForCountingAsPlaying) {
    ASSERT_EQ(current().name, "run");
    EXPECT_TRUE(adapter->HasState("jump"));
    EXPECT_FALSE(adapter->HasState(""));
    EXPECT_FALSE(adapter->HasAnimation("swim"));

    adapter->CrossFade("idle", 0.2f);
    EXPECT_TRUE(adapter->IsPlaying("idle")) << "asked for: playing before the animator has begun";
    EXPECT_FALSE(animator->IsInTransition(0));
    eng->Step();
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("idle"));
    // The fade is a fraction of the state's length: 0.2 of run's second.
    EXPECT_NEAR(animator->GetAnimatorTransitionInfo(0).duration, 0.2f, 1e-4f);

    adapter->Play("jump", 0.5f);
    adapter->Sample();
    EXPECT_EQ(current().name, "jump");
    EXPECT_NEAR(current().normalizedTime, 0.5f, 1e-4f);
    EXPECT_TRUE(adapter->IsPlaying("jump"));
    EXPECT_FALSE(adapter->IsPlaying("idle"));
    EXPECT_FALSE(adapter->IsPlaying(""));
}

TEST_F(AnimatorAdapterTest, UnknownStatesFallBackAsTheTableSays) {
    struct Case {
        const char* asked;
        const char* playingBefore;
        const char* actual;
    };
    const Case cases[] = {
        {"jump", "run", "jump"},   // known: itself
        {"swim", "run", "run"},    // unknown: the clip now playing
        {"dance", "idle", "idle"}, // ... whatever that is
    };
    for (const Case& c : cases) {
        adapter->Play(c.playingBefore);
        adapter->Sample();
        EXPECT_EQ(adapter->GetActualPlayName(c.asked), c.actual) << c.asked;
        adapter->CrossFade(c.asked, 0.1f);
        EXPECT_EQ(adapter->lastRequestedState(), c.actual) << c.asked;
        EXPECT_TRUE(adapter->IsPlaying(c.asked)) << c.asked;
    }

    // With nothing playing and an unknown name the fallback is "idle" (here not a state either: a warning).
    engine::GameObject* empty = engine::GameObject::Create("Empty");
    empty->AddComponent<engine::Animator>();
    auto* bare = empty->AddComponent<AnimatorAdapter>();
    const int warnings = engine::Log::WarningCount();
    EXPECT_EQ(bare->GetActualPlayName("swim"), "idle");
    bare->Play("swim");
    EXPECT_EQ(engine::Log::WarningCount(), warnings + 1);
}

TEST_F(AnimatorAdapterTest, QueuedClipsFireAtTheEndOfTheCurrentCycle) {
    struct Case {
        const char* current;
        float startAt;  // normalised time of the current state when the clip is queued
        float fade;     // the queued cross-fade length
        float expected; // normalised time of the reference state when it fires
        float length;   // seconds of the current state
    };
    const Case cases[] = {
        {"run", 2.5f, 0.2f, 3.0f - 0.2f - 0.02f, 1.0f}, // looping: the end of the present cycle, less the fade
        {"run", 0.1f, 0.5f, 1.0f - 0.5f - 0.02f, 1.0f},
        {"idle", 0.2f, 0.0f, 1.0f - 0.0f - 0.02f, 2.0f}, // a queued play without fade
        {"jump", 0.0f, 0.0f, 0.98f, 0.5f},               // not looping: also once it reaches 0.98
        {"jump", 0.0f, 0.1f, 1.0f - 0.2f - 0.02f, 0.5f}, // d is the fade over the state's length (0.1 / 0.5)
    };
    for (const Case& c : cases) {
        animator->speed = 1;
        adapter->Play(c.current, c.startAt);
        adapter->Sample();
        adapter->CrossFadeQueued(c.current == std::string("run") ? "idle" : "run", c.fade);
        const std::string target = c.current == std::string("run") ? "idle" : "run";
        EXPECT_TRUE(adapter->hasQueuedTransition());
        float firedAt = -1, before = -1;
        for (int i = 0; i < 400 && firedAt < 0; ++i) {
            before = current().normalizedTime;
            eng->Step();
            if (adapter->lastRequestedState() == target) firedAt = before;
        }
        ASSERT_GE(firedAt, 0) << c.current << " never fired";
        EXPECT_GE(firedAt, c.expected - 1e-4f) << c.current << " fired early";
        // At most one frame late (the reference state advances about 1/60 of a second per frame).
        EXPECT_LT(firedAt, c.expected + 1.0f / 60.0f / c.length + 1e-3f) << c.current;
        EXPECT_FALSE(adapter->hasQueuedTransition());
    }
}

TEST_F(AnimatorAdapterTest, AQueuedClipTheAnimatorIsAlreadyFadingToDoesNothing) {
    adapter->CrossFade("idle", 0.5f);
    eng->Step();
    ASSERT_TRUE(animator->IsInTransition(0));
    adapter->PlayQueued("idle");
    const std::string before = adapter->lastRequestedState();
    for (int i = 0; i < 5; ++i)
        eng->Step();
    EXPECT_FALSE(adapter->hasQueuedTransition());
    EXPECT_EQ(adapter->lastRequestedState(), before);

    // Every play or stop ends a waiting queued transition; queuing on an inactive object does nothing.
    adapter->PlayQueued("jump");
    EXPECT_TRUE(adapter->hasQueuedTransition());
    adapter->Play("run");
    EXPECT_FALSE(adapter->hasQueuedTransition());
    adapter->PlayQueued("jump");
    adapter->Stop();
    EXPECT_FALSE(adapter->hasQueuedTransition());
    EXPECT_EQ(animator->speed, 0.0f);
    go->SetActive(false);
    adapter->PlayQueued("jump");
    EXPECT_FALSE(adapter->hasQueuedTransition());
}

TEST_F(AnimatorAdapterTest, StateProxiesStandInForClipStates) {
    // The indexer never answers none, so a caller adding a clip only when it finds no state never adds it.
    auto& proxy = (*adapter)["jump"];
    EXPECT_EQ(proxy.name, "jump");
    EXPECT_EQ(proxy.length, 1.0f);
    EXPECT_EQ(proxy.clip->name, "jump");
    EXPECT_EQ(&(*adapter)["jump"], &proxy);
    EXPECT_EQ(adapter->GetEnumerator().size(), 1u);

    // The speed of one proxy is the speed of the whole animator; reading it gives 1.
    proxy.SetSpeed(2.5f);
    EXPECT_EQ(animator->speed, 2.5f);
    EXPECT_EQ((*adapter)["run"].speed(), 1.0f);

    auto c = clip("slide", 0.75f, false);
    adapter->AddClip(c, "slide");
    EXPECT_EQ((*adapter)["slide"].length, 0.75f);
    EXPECT_EQ(adapter->GetClip("slide"), c);
    auto loose = adapter->GetClip("absent");
    EXPECT_EQ(loose->name, "absent");
    EXPECT_EQ(adapter->GetEnumerator().size(), 3u) << "GetClip does not store a proxy";
    adapter->RemoveClip(c);
    EXPECT_EQ(adapter->GetEnumerator().size(), 2u);

    // The stored flag, or else whether the state plays.
    proxy.SetEnabled(false);
    EXPECT_FALSE(proxy.enabled());
    adapter->Play("jump");
    EXPECT_TRUE(proxy.enabled());
}

TEST(AnimatorAdapterWithoutAnimatorTest, LogsOnceAndDoesNothing) {
    engine::Log::SetConsole(false);
    engine::Engine eng;
    const int errors = engine::Log::ErrorCount();
    auto* adapter = engine::GameObject::Create("NoAnimator")->AddComponent<AnimatorAdapter>();
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 1);
    adapter->Play("run");
    adapter->CrossFade("run", 0.1f);
    adapter->Stop();
    EXPECT_FALSE(adapter->IsPlaying("run"));
    EXPECT_FALSE(adapter->HasState("run"));
    EXPECT_EQ(adapter->GetActualPlayName("run"), "run");
    EXPECT_EQ(engine::Log::ErrorCount(), errors + 1);
    engine::Log::SetConsole(true);
}
