/*
 * Tests clips on their own, with no player attached: which events a time span passes, how edits to
 * curves change the length, how JSON and the clip library read and write clips, and one direct
 * sample onto a small hierarchy. The event cases go through one helper that turns the reported
 * pointers into names, so that a table row can state content and order together. The clip library
 * and the error log keep their state between calls, so tests that use the library clear it at both
 * ends, and the log check compares differences of the counter.
 */
#include "AnimTestSupport.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipLibrary.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace engine;

namespace {

// Returns the event names in the order EventsPassed reports them, copied so that rows compare
// plain strings. The default cap of 64 lies far above the few loops the table spans, so it does
// not cut those rows short.
std::vector<std::string> passed(const AnimationClip& c, double from, double to, bool includeFrom, WrapMode mode,
                                int maxPasses = 64) {
    std::vector<const AnimationEvent*> out;
    c.EventsPassed(from, to, includeFrom, mode, out, maxPasses);
    std::vector<std::string> names;
    for (auto* e : out)
        names.push_back(e->functionName);
    return names;
}

// One span of clip time. A `from` greater than `to` means backward playback. includeFrom says
// whether an event exactly at `from` counts: true for a fresh start, false when the step before
// has already passed that event.
struct PassCase {
    const char* label;
    WrapMode mode;
    double from, to;
    bool includeFrom;
    std::vector<std::string> expected;
};

TEST(AnimationClipTest, EventsArePassedOncePerPassInPlaybackOrder) {
    AnimationClip c("c");
    c.SetLength(1);
    // The events are added out of time order, yet the rows below expect playback order.
    c.AddEvent(0.5f, "mid").AddEvent(0, "start").AddEvent(1, "end");
    // Times run on past the length of 1. Loop from 0.6 to 2.7 meets end and start at 1, mid at
    // 1.5, both again at 2 and mid at 2.5, six in all. Ping-pong turns instead: end at 1, mid at
    // 1.5 on the way back, start at 2, mid at 2.5. Backwards from 1.2 to 0.4 crosses the seam at
    // 1, giving start before end, then mid at 0.5.
    const PassCase cases[] = {
        {"once: start only when starting there", WrapMode::Once, 0, 0.4, true, {"start"}},
        {"once: start point excluded otherwise", WrapMode::Once, 0, 0.4, false, {}},
        {"once: the end is inclusive", WrapMode::Once, 0.6, 1.2, false, {"end"}},
        {"once: an event exactly at the previous time is not passed again", WrapMode::Once, 0.5, 0.9, false, {}},
        {"once: nothing past the end", WrapMode::Once, 1.2, 5, false, {}},
        {"loop: every event once per loop",
         WrapMode::Loop,
         0.6,
         2.7,
         false,
         {"end", "start", "mid", "end", "start", "mid"}},
        {"ping-pong: back over the middle, turning points once",
         WrapMode::PingPong,
         0.6,
         2.7,
         false,
         {"end", "mid", "start", "mid"}},
        {"loop backwards: reverse order", WrapMode::Loop, 1.2, 0.4, false, {"start", "end", "mid"}},
        {"once backwards: the start is inclusive", WrapMode::Once, 0.4, -0.1, false, {"start"}},
        {"zero step at a fresh start", WrapMode::Loop, 0.5, 0.5, true, {"mid"}},
        {"zero step otherwise", WrapMode::Loop, 0.5, 0.5, false, {}},
    };
    for (const PassCase& pc : cases)
        EXPECT_EQ(passed(c, pc.from, pc.to, pc.includeFrom, pc.mode), pc.expected) << pc.label;
}

TEST(AnimationClipTest, LargeStepsReportEachLoopUpToTheCap) {
    AnimationClip c("c");
    c.SetLength(0.5f);
    c.AddEvent(0.25f, "e");
    // Loops are 0.5 long, so the event falls at 0.25, 0.75 and 1.25; the next one, at 1.75, lies
    // beyond 1.6.
    EXPECT_EQ(passed(c, 0.1, 1.6, false, WrapMode::Loop).size(), 3u);
    // A pathological step reports only the latest loops.
    const size_t capped = passed(c, 0.1, 1000, false, WrapMode::Loop, 8).size();
    // The span covers about 2000 loops with one event each. Eight passes can yield at most eight
    // names; the exact number stays open, since a pass at either end may be partial.
    EXPECT_GT(capped, 0u);
    EXPECT_LE(capped, 8u);
}

TEST(AnimationClipTest, BuilderSetsReplacesAndRemovesCurves) {
    AnimationClip c("wave");
    c.SetCurve("Arm_L", Property::RotationX, AnimationCurve::Linear(0, 0, 0.5f, 90));
    c.SetCurve("Arm_L", Property::RotationX, AnimationCurve::Linear(0, 0, 0.8f, 45));
    c.SetEulerKeys("Arm_R", {{0, {0, 0, 0}}, {0.4f, {10, 20, 30}}}, TangentMode::Linear);
    c.SetFloatCurve("blink", AnimationCurve::Constant(0, 0.2f, 1));
    // One curve for Arm_L, as the second SetCurve replaced the first, three from the Euler keys of
    // Arm_R and one float curve. The length is that of the latest key, 0.8.
    ASSERT_EQ(c.curves().size(), 5u);
    EXPECT_FLOAT_EQ(c.length(), 0.8f);
    EXPECT_NEAR(c.FindCurve("Arm_L", Property::RotationX)->curve.Evaluate(0.4f), 22.5f, 1e-4f);
    EXPECT_NEAR(c.FindCurve("Arm_R", Property::RotationZ)->curve.Evaluate(0.2f), 15, 1e-4f);
    EXPECT_TRUE(c.hasFloatCurves());
    const uint32_t v = c.version();
    // An empty curve removes the binding. The latest key left is Arm_R's at 0.4, and the version
    // must change so that a number stored earlier reveals the edit.
    c.SetCurve("Arm_L", Property::RotationX, AnimationCurve{});
    EXPECT_EQ(c.FindCurve("Arm_L", Property::RotationX), nullptr);
    EXPECT_NE(c.version(), v);
    EXPECT_FLOAT_EQ(c.length(), 0.4f);
    // An explicit length overrides the keys, here 2 against 0.4; a negative one hands the length
    // back to them.
    c.SetLength(2);
    EXPECT_FLOAT_EQ(c.length(), 2);
    // Back to the keys' length, through every kind of change after a read.
    c.SetLength(-1);
    EXPECT_FLOAT_EQ(c.length(), 0.4f);
    c.SetCurve("Arm_R", Property::RotationX, AnimationCurve::Linear(0, 0, 1.5f, 10));
    EXPECT_FLOAT_EQ(c.length(), 1.5f);
    c.ClearCurves();
    EXPECT_FLOAT_EQ(c.length(), 0);
}

TEST(AnimationClipTest, CurveFromKeysTangentModes) {
    const std::vector<CurveKey> keys{{0, 0}, {1, 10}, {2, 0}};
    AnimationCurve smooth = CurveFromKeys(keys, TangentMode::Smooth);
    // The slope is taken between the neighbours: (0 - 0) / (2 - 0) = 0. The first key has a
    // neighbour on one side only and gets a flat tangent, not the slope of 10 towards it.
    EXPECT_FLOAT_EQ(smooth.keys[1].inTangent, 0); // a peak is flat
    EXPECT_FLOAT_EQ(smooth.keys[0].outTangent, 0);
    AnimationCurve linear = CurveFromKeys(keys, TangentMode::Linear);
    EXPECT_NEAR(linear.Evaluate(0.5f), 5, 1e-4f);
    AnimationCurve step = CurveFromKeys(keys, TangentMode::Step);
    // Step holds a key's value up to the next key: still 0 at 0.9, then 10 between 1 and 2.
    EXPECT_FLOAT_EQ(step.Evaluate(0.9f), 0);
    EXPECT_FLOAT_EQ(step.Evaluate(1.5f), 10);
    // A cycle: the seam takes the slope between the neighbours across it.
    AnimationCurve wrapped = CurveFromKeys({{0, 0}, {0.5f, 1}, {1, 2}, {1.5f, 0}}, TangentMode::Smooth, true);
    // The last key repeats the first, so the neighbour before the seam is the key at 1 with value
    // 2, and the one after it is the key at 0.5 with value 1. They lie 0.5 + 0.5 seconds apart,
    // which gives -1.
    EXPECT_FLOAT_EQ(wrapped.keys[0].outTangent, (1.0f - 2.0f) / 1.0f);
}

TEST(AnimationClipTest, JsonRoundTripKeepsCurvesEventsAndSettings) {
    AnimationClip c("hop");
    c.wrapMode = WrapMode::PingPong;
    c.frameRate = 30;
    c.SetCurve("Hips", Property::PositionY, CurveFromKeys({{0, 0}, {0.3f, 1}, {0.6f, 0}}));
    c.SetCurve("Hips/Spine", Property::QuaternionW, CurveFromKeys({{0, 1}, {0.6f, 0.5f}}, TangentMode::Step));
    c.SetFloatCurve("squash", AnimationCurve::Linear(0, 0, 0.6f, 1));
    c.AddEvent(0.3f, "Land", "dust", 2.5f, 3);

    FieldContext ctx;
    auto back = AnimationClip::FromJson(c.ToJson(), ctx);
    ASSERT_TRUE(back);
    EXPECT_EQ(ctx.errors, 0);
    EXPECT_EQ(back->name, "hop");
    EXPECT_EQ(back->wrapMode, WrapMode::PingPong);
    EXPECT_FLOAT_EQ(back->frameRate, 30);
    ASSERT_EQ(back->curves().size(), 3u);
    // All three times lie before the step curve's second key at 0.6, so that curve must still read
    // 1. The float curve rises as t / 0.6, for example 0.75 at 0.45.
    for (float t : {0.1f, 0.25f, 0.45f}) {
        EXPECT_FLOAT_EQ(back->FindCurve("Hips", Property::PositionY)->curve.Evaluate(t),
                        c.FindCurve("Hips", Property::PositionY)->curve.Evaluate(t));
        EXPECT_FLOAT_EQ(back->FindCurve("Hips/Spine", Property::QuaternionW)->curve.Evaluate(t), 1); // step holds
        EXPECT_NEAR(back->FindCurve("", Property::Float, "squash")->curve.Evaluate(t), t / 0.6f, 1e-5f);
    }
    ASSERT_EQ(back->events().size(), 1u);
    const AnimationEvent& e = back->events()[0];
    EXPECT_EQ(e.functionName, "Land");
    EXPECT_EQ(e.stringParameter, "dust");
    EXPECT_FLOAT_EQ(e.floatParameter, 2.5f);
    EXPECT_EQ(e.intParameter, 3);
}

TEST(AnimationClipTest, JsonAcceptsPropertyPathsAndReportsBadEntries) {
    // Properties may be given as a dotted path or by the enumerator's name, and keys as [time,
    // value] pairs or as objects. A bad entry is dropped by itself; the clip is still returned
    // with the rest.
    const auto j = nlohmann::json::parse(R"({
        "name": "nod", "wrapMode": "Loop", "speed": 3,
        "curves": [
            {"path": "Head", "property": "localEulerAngles.x", "keys": [[0, 0], [0.5, 20], [1, 0]]},
            {"path": "Head", "property": "m_LocalScale.y", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 2}]},
            {"path": "Head", "property": "localColour.r", "keys": [[0, 0]]},
            {"path": "Head", "property": "PositionZ", "keys": [[0, "x"], [1, 1]]}
        ]})");
    const int errorsBefore = Log::ErrorCount();
    FieldContext ctx;
    ctx.file = "clips.json";
    auto clip = AnimationClip::FromJson(j, ctx);
    ASSERT_TRUE(clip);
    EXPECT_EQ(ctx.errors, 3); // unknown field, unknown property, bad key
    EXPECT_EQ(Log::ErrorCount() - errorsBefore, 3);
    EXPECT_TRUE(clip->FindCurve("Head", Property::RotationX));
    EXPECT_TRUE(clip->FindCurve("Head", Property::ScaleY));
    ASSERT_TRUE(clip->FindCurve("Head", Property::PositionZ)); // the good key is kept
    EXPECT_EQ(clip->FindCurve("Head", Property::PositionZ)->curve.length(), 1);
    EXPECT_FLOAT_EQ(clip->length(), 1);
}

TEST(AnimationClipTest, FieldCodecResolvesNamesAndInlineClips) {
    ClipLibrary::Clear();
    auto walk = ClipLibrary::Create("codec_walk", WrapMode::Loop);
    struct Holder {
        std::shared_ptr<AnimationClip> a, b, c;
        // One field list serves both directions: ReadDescribed fills the members through it and
        // WriteDescribed writes them out.
        void describe(Fields& f) { f("a", a)("b", b)("c", c); }
    } h;
    FieldContext ctx;
    ReadDescribed(nlohmann::json::parse(R"({"a": "codec_walk", "b": {"name": "inline", "length": 2}, "c": "nope"})"), h,
                  ctx);
    // A name yields the library's own instance, hence the pointer comparison. An object is built
    // in place, and an unknown name leaves the pointer null and counts as the one error.
    EXPECT_EQ(h.a, walk);
    ASSERT_TRUE(h.b);
    EXPECT_FLOAT_EQ(h.b->length(), 2);
    EXPECT_EQ(h.c, nullptr);
    EXPECT_EQ(ctx.errors, 1);
    FieldContext out;
    out.writing = true;
    const nlohmann::json written = WriteDescribed(h, out);
    EXPECT_EQ(written["a"], "codec_walk");
    EXPECT_EQ(written["b"]["name"], "inline"); // not in the library: written out whole
    EXPECT_EQ(written["c"], "");
    ClipLibrary::Clear();
}

TEST(AnimationClipTest, LibraryLoadsListsAndRefusesNamelessClips) {
    ClipLibrary::Clear();
    const auto j = nlohmann::json::parse(R"({"clips": [{"name": "a", "length": 1}, {"length": 2}, {"name": "b"}]})");
    // The result counts the clips accepted. The nameless entry is skipped, and the one after it is
    // still read.
    EXPECT_EQ(ClipLibrary::LoadJson(j, "test"), 2);
    EXPECT_EQ(ClipLibrary::Names(), (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(ClipLibrary::Remove("a"));
    EXPECT_FALSE(ClipLibrary::Contains("a"));
    ClipLibrary::Clear();
}

TEST(AnimationClipTest, SampleAnimationWritesBonesAtOnce) {
    Engine eng;
    GameObject* root = GameObject::Create("Root");
    GameObject* arm = GameObject::Create("Arm", GameObject::Create("Body", root->transform())->transform());
    arm->transform()->SetLocalPosition({1, 7, 3});
    AnimationClip c("raise");
    // Paths start below the sampled object, so Root is not part of them.
    c.SetCurve("Body/Arm", Property::RotationZ, AnimationCurve::Linear(0, 0, 1, 90));
    c.SetCurve("Body/Arm", Property::PositionY, AnimationCurve::Linear(0, 0, 1, 4));
    // Half way through, the rotation is 45 degrees and y is 2. No frame is run and no player
    // exists: the call itself writes the transforms.
    c.SampleAnimation(root, 0.5f);
    EXPECT_NEAR(Quaternion::Angle(arm->transform()->localRotation(), Quaternion::Euler(0, 0, 45)), 0, 0.01f);
    EXPECT_EQ(arm->transform()->localPosition(), (Vector3{1, 2, 3})); // only y is animated
}

} // namespace
