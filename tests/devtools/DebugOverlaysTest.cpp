// The developer overlays: the on-screen log keeps nothing while off, the frame rate's average and colours; the
// animation panel's buttons; the sample models kept one per name.

#include "devtools/DebugOverlays.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"

#include <memory>
#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

TEST(DebugOverlaysTest, OnScreenLogKeepsMessagesOnlyWhileOn) {
    // The message list is static and outlives a test, so it is emptied here and again at the end;
    // otherwise lines logged elsewhere would upset the exact comparison below.
    DebugShow::messages.clear();
    DebugShow::SetWillShowDebugInfoByGUI(false);
    DebugShow::Log("hidden");
    EXPECT_TRUE(DebugShow::messages.empty());
    DebugShow::SetWillShowDebugInfoByGUI(true);
    DebugShow::Log("shown");
    EXPECT_EQ(DebugShow::messages, std::vector<std::string>{"shown"});
    DebugShow::messages.clear();
}

TEST(DebugOverlaysTest, FrameRateColourThresholds) {
    struct Case {
        float fps;
        engine::Color colour;
    };
    const engine::Color red(1, 0, 0, 1), yellow(1, 235.0f / 255.0f, 4.0f / 255.0f, 1), green(0, 1, 0, 1);
    // Each limit is tried from both sides and belongs to the colour above it: 19.99 is still red
    // while 20 is yellow, 29.99 is still yellow while 30 is green.
    const Case cases[] = {{0, red}, {19.99f, red}, {20, yellow}, {29.99f, yellow}, {30, green}, {60, green}};
    for (const Case& c : cases) {
        const engine::Color got = FPS::ColorFor(c.fps);
        EXPECT_EQ(got.r, c.colour.r) << c.fps;
        EXPECT_EQ(got.g, c.colour.g) << c.fps;
        EXPECT_EQ(got.b, c.colour.b) << c.fps;
    }
    // Two decimals, rounded: cutting off the digits would give 59.99.
    EXPECT_EQ(FPS::Text(59.996f), "60.00 FPS");
}

TEST(DebugOverlaysTest, FrameRateAveragesOverItsIntervalAndSkipsZeroFrames) {
    FPS f;
    f.timeleft = f.updateInterval;
    // Ten frames of 1/30 s make about 0.33 s, which must not end the interval, since all ten are
    // still counted below. Ten more reach about 0.67 s and must end it, which sets fps and starts
    // the frame count again.
    for (int i = 0; i < 10; ++i)
        f.Count(1.0f / 30.0f, 1.0f);
    f.Count(0.0f, 1.0f); // a frame of no length: no division by zero
    EXPECT_EQ(f.frames, 10);
    for (int i = 0; i < 10; ++i)
        f.Count(1.0f / 30.0f, 1.0f);
    EXPECT_NEAR(f.fps, 30.0f, 0.01f);
    EXPECT_LT(f.frames, 10) << "a new interval began";
}

TEST(DebugOverlaysTest, AnimationPanelButtonsDriveTheObjectsAnimation) {
    engine::Log::SetConsole(false);
    engine::Engine eng;
    engine::GameObject* go = engine::GameObject::Create("Runner");
    // The object stays inactive while it is put together and is switched on once the clips are
    // registered; right after that the panel must already hold the Animation beside it.
    go->SetActive(false);
    auto* anim = go->AddComponent<engine::Animation>();
    // Without automatic play, whatever plays below was started by a button.
    anim->playAutomatically = false;
    auto clip = [](const char* name) {
        auto c = std::make_shared<engine::AnimationClip>(name);
        c->SetLength(1);
        return c;
    };
    auto* panel = go->AddComponent<TestAnimation>();
    panel->Animations = {clip("idle"), clip("run2")};
    for (const auto& c : panel->Animations)
        anim->AddClip(c);
    go->SetActive(true);
    ASSERT_EQ(panel->_Animation.get(), anim);

    // The presses build on each other: 5 plays idle back and forth, 3 brings in run2, 2 stops
    // everything, 4 logs a line for each clip and 1 plays idle again from the stopped state.
    panel->Press(5);
    EXPECT_TRUE(anim->IsPlaying("idle"));
    EXPECT_EQ(anim->GetState("idle")->wrapMode, engine::WrapMode::PingPong);
    panel->Press(3);
    EXPECT_TRUE(anim->GetState("run2")->enabled);
    panel->Press(2);
    EXPECT_FALSE(anim->isPlaying());
    int lines = 0;
    // Searching backwards from position 0 matches only at the start of the message, so this counts
    // lines with that prefix. The callback refers to a local counter and is therefore unsubscribed
    // right after the press.
    const int sub = engine::Log::Subscribe(
        [&](const engine::LogEntry& e) { lines += e.message.rfind("[TestAnimation] clip ", 0) == 0; });
    panel->Press(4);
    engine::Log::Unsubscribe(sub);
    EXPECT_EQ(lines, 2);
    panel->Press(1);
    eng.Step();
    EXPECT_TRUE(anim->IsPlaying("idle"));
    engine::Log::SetConsole(true);
}

TEST(DebugOverlaysTest, SampleModelsAreKeptOnePerNameAndRemadeWhenGone) {
    engine::Log::SetConsole(false);
    engine::Engine eng;
    auto* factory = engine::GameObject::Create("Factory")->AddComponent<CharacterModelSampleFactory>();
    EXPECT_EQ(CharacterModelSampleFactory::Instance(), factory);
    EXPECT_EQ(factory->BuildCharacter("Ann", 0), nullptr); // no template yet
    factory->characterModelSamplePrefab = std::make_shared<engine::Template>(
        nlohmann::json::parse(R"({"name": "Sample", "components": [{"type": "CharacterModelSample"}]})"), "test");
    CharacterModelSample* ann = factory->BuildCharacter("Ann", 0);
    ASSERT_NE(ann, nullptr);
    EXPECT_EQ(ann->gameObject()->name(), "Ann");
    // The name alone is the key: asking with 1 instead of 0 as the second argument still finds the
    // same sample.
    EXPECT_EQ(factory->GetCharacterModelSample("Ann", 1), ann);
    // This call makes a new sample each time and leaves the kept one in place, as the next
    // BuildCharacter shows.
    CharacterModelSample* extra = factory->BuildCharacterModelSample("Ann", 0);
    EXPECT_NE(extra, ann);
    EXPECT_EQ(factory->BuildCharacter("Ann", 0), ann);
    // The kept entry now points at a destroyed object. BuildCharacter has to notice that and store
    // a fresh sample under the same name instead of returning the old one.
    engine::DestroyImmediate(ann->gameObject());
    CharacterModelSample* again = factory->BuildCharacter("Ann", 0);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(factory->CMPreviews["Ann"].get(), nullptr);
    EXPECT_EQ(factory->CMPreviews["Ann"].get(), again);
    // A template without the sample makes none and leaves nothing behind.
    factory->characterModelSamplePrefab =
        std::make_shared<engine::Template>(nlohmann::json::parse(R"({"name": "Plain"})"), "test");
    EXPECT_EQ(factory->BuildCharacter("Bob", 0), nullptr);
    eng.Step();
    // Three samples were made for Ann and one was destroyed, which leaves two; an object left over
    // from the failed Bob would make it three.
    EXPECT_EQ(factory->transform()->childCount(), 2); // the extra one and the remade one
    engine::Log::SetConsole(true);
}

} // namespace
