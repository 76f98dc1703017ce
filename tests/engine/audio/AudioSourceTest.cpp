/*
 * Plays sources through whole engine frames: a test starts them, calls eng.Run with a number of
 * frames and reads the position and playing state back. A frame lasts 1/60 s, which is 735 samples
 * at 44100 Hz, and the expected positions are multiples of that. The settings on the listener, the
 * time scale and the clip library are static, so tests that change them put them back.
 */
#include "engine/audio/AudioSource.h"
#include "engine/Assets.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioTestHelpers.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace engine;
using namespace audiotest;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        // Names registered by one test must not be found by another, so the library is emptied on
        // both sides of a test.
        AudioClipLibrary::Clear();
    }
    void TearDown() override {
        AudioClipLibrary::Clear();
        Log::SetConsole(true);
    }

    AudioSource* source(float seconds, bool loop = false) {
        auto* s = GameObject::Create("Source")->AddComponent<AudioSource>();
        s->SetClip(constantClip("clip", 0.5f, seconds));
        s->loop = loop;
        return s;
    }

    Engine eng;
};

} // namespace

TEST_F(AudioSourceTest, NonLoopingClipsEndAndLoopingOnesWrap) {
    AudioSource* once = source(0.5f);
    AudioSource* looping = source(0.5f, true);
    once->Play();
    looping->Play();
    // The clip lasts 0.5 s, or 30 frames. After 29 it still plays; the next one ends it and takes
    // its position back to 0.
    eng.Run(29);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_NEAR(once->time(), 29 * kFrame, 1e-4f);
    eng.Run(1);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_EQ(once->time(), 0.0f);
    // The looping source has now run 45 frames, or 0.75 s, and wraps to 0.75 - 0.5 = 0.25 s.
    eng.Run(15);
    EXPECT_TRUE(looping->isPlaying());
    EXPECT_NEAR(looping->time(), 0.25f, 1e-4f);
    EXPECT_FALSE(once->isPlaying());
}

TEST_F(AudioSourceTest, PlayDelayedStartsOnTime) {
    AudioSource* s = source(1.0f);
    s->PlayDelayed(0.25f); // 15 frames
    eng.Run(15);
    // A source waiting out its delay already counts as playing, with its position at 0. The sound
    // moves from the 16th frame on.
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->timeSamples(), 0);
    eng.Run(1);
    EXPECT_EQ(s->timeSamples(), 735);
    // Play cuts a pending delay short.
    AudioSource* t = source(1.0f);
    // Five seconds would be 300 frames, so any movement after three must come from Play.
    t->PlayDelayed(5.0f);
    eng.Run(2);
    t->Play();
    eng.Run(1);
    EXPECT_EQ(t->timeSamples(), 735);
}

TEST_F(AudioSourceTest, PauseKeepsThePositionAndPlayRestarts) {
    AudioSource* s = source(2.0f);
    s->Play();
    eng.Run(10);
    s->Pause();
    EXPECT_FALSE(s->isPlaying());
    eng.Run(30);
    // The 30 paused frames do not count: 10 * 735 = 7350. Ten more after UnPause make 14700.
    EXPECT_EQ(s->timeSamples(), 7350);
    s->UnPause();
    eng.Run(10);
    EXPECT_EQ(s->timeSamples(), 14700);
    s->Pause();
    s->Play(); // from a pause: goes on where it was
    eng.Run(1);
    EXPECT_EQ(s->timeSamples(), 15435);
    s->Play(); // while playing: from the beginning
    eng.Run(1);
    EXPECT_EQ(s->timeSamples(), 735);
    // Unlike Pause, Stop also takes the position back to the start.
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->timeSamples(), 0);
    s->SetTime(1.5f); // a set position is where Play starts
    s->Play();
    eng.Run(1);
    EXPECT_NEAR(s->time(), 1.5f + kFrame, 1e-4f);
    // A time past the end is held to the clip's length of 2 s.
    s->SetTime(99.0f);
    EXPECT_FLOAT_EQ(s->time(), 2.0f);
}

TEST_F(AudioSourceTest, ListenerPauseHoldsAllButSourcesThatIgnoreIt) {
    GameObject::Create("Ears")->AddComponent<AudioListener>();
    AudioSource* held = source(2.0f);
    AudioSource* free = source(2.0f);
    free->ignoreListenerPause = true;
    held->Play();
    free->Play();
    eng.Run(6);
    AudioListener::pause = true;
    eng.Run(12);
    // A pause on the listener holds the position but still reports the source as playing, unlike
    // the source's own Pause.
    EXPECT_TRUE(held->isPlaying());
    EXPECT_NEAR(held->time(), 6 * kFrame, 1e-4f);
    // 6 frames before the listener's pause and 12 during it; held picks up from 6 afterwards and
    // ends at 12.
    EXPECT_NEAR(free->time(), 18 * kFrame, 1e-4f);
    AudioListener::pause = false;
    eng.Run(6);
    EXPECT_NEAR(held->time(), 12 * kFrame, 1e-4f);
}

TEST_F(AudioSourceTest, AudioRunsOnRealTimeNotTheGameTimeScale) {
    AudioSource* s = source(2.0f);
    s->Play();
    Time::SetTimeScale(0);
    eng.Run(6);
    EXPECT_NEAR(s->time(), 6 * kFrame, 1e-4f);
    // The scale is static and would stay at 0 for later tests.
    Time::SetTimeScale(1);
}

TEST_F(AudioSourceTest, DisablingStopsAndEnablingReplaysPlayOnAwake) {
    AudioSource* s = source(2.0f);
    s->playOnAwake = true;
    s->Play();
    eng.Run(10);
    s->gameObject()->SetActive(false);
    EXPECT_FALSE(s->isPlaying());
    int warnings = Log::WarningCount();
    // The refusal logs one warning and the source stays stopped.
    s->Play(); // refused on an inactive object
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    // With playOnAwake set, becoming active starts the clip again from 0, not from the 10 frames
    // it had reached.
    s->gameObject()->SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->timeSamples(), 0);
    // Without the flag, switching the component off and on leaves it silent.
    s->playOnAwake = false;
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEndWithTheirClip) {
    AudioSource* s = source(2.0f);
    auto shot = constantClip("shot", 0.25f, 0.1);
    s->PlayOneShot(shot);
    s->PlayOneShot(shot, 0.5f);
    // Play was not called, so the one-shots alone make the source count as playing. They last 0.1
    // s, or 6 frames: still heard after 5, gone after the sixth.
    EXPECT_TRUE(s->isPlaying());
    eng.Run(5);
    EXPECT_TRUE(s->isPlaying());
    eng.Run(1); // 0.1 s
    EXPECT_FALSE(s->isPlaying());
    s->Play();
    s->PlayOneShot(shot);
    // Stop ends the main clip and the one-shot together.
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, TemplatesSetClipsByNameAndPlayOnAwake) {
    // Registered before Instantiate, because the template refers to the clip by name.
    AudioClipLibrary::RegisterRecipe(*SynthRecipe::FromText(R"({"name": "beep", "layers": [{"duration": 0.2}]})"));
    Template t(nlohmann::json::parse(R"({"name": "Speaker", "components": [
        {"type": "AudioSource", "clip": "beep", "loop": true, "volume": 0.4, "spatialBlend": 1,
         "rolloffMode": "Linear", "minDistance": 2, "maxDistance": 20},
        {"type": "AudioLowPassFilter", "cutoffFrequency": 1200}]})"),
               "speaker.json");
    GameObject* go = Instantiate(t);
    auto* s = go->GetComponent<AudioSource>();
    ASSERT_TRUE(s && s->clip());
    EXPECT_EQ(s->clip()->name(), "beep");
    EXPECT_EQ(s->clip(), AudioClipLibrary::Find("beep")); // rendered once, shared
    EXPECT_TRUE(s->isPlaying());
    EXPECT_TRUE(s->loop);
    EXPECT_EQ(s->rolloffMode, AudioRolloffMode::Linear);
    EXPECT_FLOAT_EQ(s->maxDistance, 20.0f);

    // A copy keeps its clip, also one made in code that no name reaches.
    s->SetClip(constantClip("made in code", 0.1f, 0.2));
    GameObject* copy = Instantiate(go);
    ASSERT_TRUE(copy->GetComponent<AudioSource>()->clip());
    EXPECT_EQ(copy->GetComponent<AudioSource>()->clip(), s->clip());

    std::vector<std::string> errors;
    // The handler writes to the local list, so it is unsubscribed before that list goes away.
    int sub = Log::Subscribe([&](const LogEntry& e) {
        if (e.level == LogLevel::Error) errors.push_back(e.message);
    });
    Template bad(nlohmann::json::parse(R"({"name": "Bad", "components": [{"type": "AudioSource", "clip": "nope"}]})"),
                 "bad.json");
    GameObject* b = Instantiate(bad);
    Log::Unsubscribe(sub);
    // A missing clip does not stop the object from being made; the source just has none, and the
    // single error names the template's file and the clip.
    EXPECT_FALSE(b->GetComponent<AudioSource>()->clip());
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("audio clip \"nope\" was not found"), std::string::npos) << errors[0];
}

TEST_F(AudioSourceTest, DestroyedSourcesLeaveTheSystem) {
    auto* system = eng.GetSystem<AudioSystem>();
    AudioSource* s = source(1.0f);
    s->Play();
    EXPECT_EQ(system->sources().size(), 1u);
    Destroy(s->gameObject());
    // Destroy, unlike DestroyImmediate, takes effect as frames run, so the list is checked after
    // two of them. The pointer s must not be used from here on.
    eng.Run(2);
    EXPECT_TRUE(system->sources().empty());
}
