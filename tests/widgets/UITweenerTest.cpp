/*
 * Steps tweens and springs through a known number of frames and checks the values they write to
 * their objects. A table covers play styles, direction, delay and time scale, and the other tests
 * cover finish callbacks and the Begin helpers. Expected values follow from the frame count, with
 * one extra frame for the start of a tween.
 */
#include "WidgetFixture.h"

#include "engine/Time.h"
#include "widgets/Springs.h"
#include "widgets/Tweens.h"

using namespace widgets;

namespace {

class UITweenerTest : public WidgetFixture {};

// Frames are 1/60 s; the first frame after a tween starts shows its start value.
TEST_F(UITweenerTest, TimingTable) {
    // Each tween lasts one second, so 60 frames make a full pass. Ping-pong after 135 frames is at
    // 2.25 s: up, back down, then a quarter up again, 0.25. Slow motion turns 30 frames into 0.25
    // s of game time. The delay uses up 30 of its 60 frames, leaving half a pass.
    struct Case {
        const char* what;
        UITweenStyle style;
        bool reverse;
        bool ignoreTimeScale;
        float timeScale;
        float delay;
        int frames; // after the starting frame
        float factor;
        bool enabled;
    } cases[] = {
        {"forward half", UITweenStyle::Once, false, true, 1, 0, 30, 0.5f, true},
        {"forward end", UITweenStyle::Once, false, true, 1, 0, 60, 1.0f, false},
        {"forward past end", UITweenStyle::Once, false, true, 1, 0, 90, 1.0f, false},
        {"reverse half", UITweenStyle::Once, true, true, 1, 0, 30, 0.5f, true},
        {"reverse end", UITweenStyle::Once, true, true, 1, 0, 60, 0.0f, false},
        {"ping-pong back", UITweenStyle::PingPong, false, true, 1, 0, 90, 0.5f, true},
        {"ping-pong again", UITweenStyle::PingPong, false, true, 1, 0, 135, 0.25f, true},
        {"loop", UITweenStyle::Loop, false, true, 1, 0, 90, 0.5f, true},
        {"paused game, real time", UITweenStyle::Once, false, true, 0, 0, 30, 0.5f, true},
        {"paused game, game time", UITweenStyle::Once, false, false, 0, 0, 30, 0.0f, true},
        {"slow motion", UITweenStyle::Once, false, false, 0.5f, 0, 30, 0.25f, true},
        {"delay", UITweenStyle::Once, false, true, 1, 0.5f, 60, 0.5f, true},
    };
    for (const Case& c : cases) {
        // The time scale is global, so each case sets its own and the test puts it back to 1 at
        // the end.
        engine::Time::SetTimeScale(c.timeScale);
        auto* go = object(c.what);
        auto* w = go->AddComponent<UIWidget>();
        auto* t = go->AddComponent<TweenAlpha>();
        t->from = 0;
        // Running from 0 to 1 makes the alpha equal to the tween factor, so one expected number
        // serves for both checks.
        t->to = 1;
        t->duration = 1;
        t->style = c.style;
        t->ignoreTimeScale = c.ignoreTimeScale;
        t->delay = c.delay;
        if (c.reverse) {
            // Playing in reverse runs the factor down towards 0, so it has to begin at the end.
            t->SetTweenFactor(1);
            t->PlayReverse();
        }
        step(1 + c.frames);
        EXPECT_NEAR(t->tweenFactor(), c.factor, 1e-3f) << c.what;
        EXPECT_NEAR(w->alpha(), c.factor, 1e-3f) << c.what;
        EXPECT_EQ(t->enabled(), c.enabled) << c.what;
        engine::DestroyImmediate(go);
    }
    engine::Time::SetTimeScale(1);
}

TEST_F(UITweenerTest, OneShotCallbacksRunOnceAndPersistentOnesEveryTime) {
    auto* go = object("Fader");
    go->AddComponent<UIWidget>();
    auto* t = go->AddComponent<TweenAlpha>();
    t->duration = 0.5f;
    int persistent = 0, once = 0;
    t->AddOnFinished([&] { ++persistent; });
    // The second argument makes this callback a one-shot, dropped after its first run.
    t->AddOnFinished([&] { ++once; }, true);
    step(40);
    EXPECT_EQ(persistent, 1);
    EXPECT_EQ(once, 1);
    t->PlayReverse();
    step(40);
    EXPECT_EQ(persistent, 2);
    EXPECT_EQ(once, 1);
    // A callback may play the tween again (as screens do when they chain animations).
    t->SetOnFinished([&] {
        // Replaces the earlier callbacks. The count goes from 2 to 3, 4 and 5, with a toggle after
        // the first two; had the old callback stayed, it would end at 6.
        ++persistent;
        if (persistent < 5) t->Toggle();
    });
    t->PlayForward();
    step(200);
    EXPECT_EQ(persistent, 5);
}

TEST_F(UITweenerTest, BeginHelpersStartFromTheCurrentValue) {
    auto* go = object("Mover", nullptr, 10, 20);
    auto* tp = TweenPosition::Begin(go, 1, {110, 20, 0});
    // One starting frame and 30 more are half of the second, so x is halfway from 10 to 110.
    step(31);
    EXPECT_NEAR(go->transform()->localPosition().x, 60, 0.1f);
    // Zero duration jumps to the end at once.
    TweenScale::Begin(go, 0, {2, 2, 2});
    EXPECT_EQ(go->transform()->localScale(), (engine::Vector3{2, 2, 2}));
    EXPECT_TRUE(tp->enabled());
    // A spring reaches its target and reports it.
    bool done = false;
    // The position tween is still running and would write to the same position as the spring.
    tp->SetEnabled(false);
    auto* sp = SpringPosition::Begin(go, {0, 0, 0}, 10);
    sp->onFinished = [&] { done = true; };
    step(240);
    EXPECT_TRUE(done);
    EXPECT_EQ(go->transform()->localPosition(), (engine::Vector3{0, 0, 0}));
}

} // namespace
