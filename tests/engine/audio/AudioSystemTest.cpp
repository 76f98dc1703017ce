#include "engine/audio/AudioSystem.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;
using namespace audiotest;

namespace {

class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::SetConsole(false);
        eng.GetSystem<AudioSystem>()->SetDevice(std::make_unique<CaptureDevice>(out));
    }
    void TearDown() override { Log::SetConsole(true); }

    AudioSource* source(Vector3 at = {}) {
        auto* go = GameObject::Create("Source");
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<AudioSource>();
        s->SetClip(constantClip("dc", 0.5f, 2.0));
        s->loop = true;
        return s;
    }

    Engine eng;
    CaptureDevice::Record out;
};

} // namespace

TEST_F(AudioSystemTest, EachFrameSubmitsItsDurationOfSound) {
    AudioSource* s = source();
    s->Play();
    eng.Run(3);
    EXPECT_EQ(out.submissions, (std::vector<int>{735, 735, 735}));
    EXPECT_NEAR(out.samples.back(), 0.5f, 1e-6f);
    // Frames that are not a whole number of samples long carry the rest over.
    eng.GetSystem<AudioSystem>()->Advance(0.01);
    eng.GetSystem<AudioSystem>()->Advance(0.01);
    EXPECT_EQ(out.submissions[3] + out.submissions[4], 882);
}

TEST_F(AudioSystemTest, ApplicationPauseHoldsPlaybackAndTheOutput) {
    AudioSource* s = source();
    s->Play();
    eng.Run(3);
    eng.SetApplicationPaused(true);
    EXPECT_TRUE(out.paused);
    eng.Run(20);
    EXPECT_EQ(out.submissions.size(), 3u);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->timeSamples(), 3 * 735);
    eng.SetApplicationPaused(false);
    EXPECT_FALSE(out.paused);
    eng.Run(1);
    EXPECT_EQ(s->timeSamples(), 4 * 735);
    EXPECT_EQ(out.submissions.size(), 4u);
}

TEST_F(AudioSystemTest, SoundIsHeardFromTheActiveListener) {
    auto* ears = GameObject::Create("Ears");
    ears->transform()->SetPosition({0, 0, 10});
    ears->AddComponent<AudioListener>();
    AudioSource* s = source();
    s->spatialBlend = 1;
    s->rolloffMode = AudioRolloffMode::Linear;
    s->minDistance = 0;
    s->maxDistance = 20;
    s->Play();
    eng.Run(1);
    EXPECT_NEAR(out.samples.back(), 0.25f, 1e-5f);
    // A second listener is not heard, and said so once.
    int warnings = Log::WarningCount();
    GameObject::Create("More ears")->AddComponent<AudioListener>();
    eng.Run(2);
    EXPECT_NEAR(out.samples.back(), 0.25f, 1e-5f);
    EXPECT_EQ(Log::WarningCount(), warnings + 1);
    // Without the first, the second is.
    ears->SetActive(false);
    eng.Run(1);
    EXPECT_NEAR(out.samples.back(), 0.5f, 1e-5f);
}

// Among many idle sources, every source that plays is heard from the frame it starts, however it came to sound
// (again after a stop, after a pause, a one-shot, made later), and voices are chosen in the order the sources
// were made, whatever order they started in.
TEST_F(AudioSystemTest, AmongIdleSourcesEveryOneThatPlaysIsHeardInTheOrderTheyWereMade) {
    auto idle = constantClip("idle", 0.5f, 0.1);
    for (int i = 0; i < 300; ++i)
        GameObject::Create("Idle")->AddComponent<AudioSource>()->SetClip(idle);
    auto level = [&](float value) {
        AudioSource* s = source();
        s->SetClip(constantClip("dc", value, 2.0));
        return s;
    };
    AudioSource* a = level(0.1f);
    AudioSource* b = level(0.2f);
    AudioSource* c = level(0.4f);
    auto heard = [&] {
        eng.Run(1);
        return out.samples.back();
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        float level;
    };
    const Step steps[] = {
        {"nothing plays", [] {}, 0.0f},
        {"one plays", [&] { a->Play(); }, 0.1f},
        {"it stops", [&] { a->Stop(); }, 0.0f},
        {"it plays again", [&] { a->Play(); }, 0.1f},
        {"it pauses", [&] { a->Pause(); }, 0.0f},
        {"another plays while it is paused", [&] { b->Play(); }, 0.2f},
        {"it goes on", [&] { a->UnPause(); }, 0.3f},
        {"both stop, a one-shot on an idle source",
         [&] {
             a->Stop();
             b->Stop();
             c->PlayOneShot(constantClip("short", 0.4f, 1.0));
         },
         0.4f},
        {"a source made now plays",
         [&] {
             c->Stop();
             level(0.05f)->Play();
         },
         0.05f},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_NEAR(heard(), s.level, 2e-3f);
    }
    for (AudioSource* s : {a, b, c})
        s->Stop();
    // Two voices: the first two made are heard, though they start last.
    eng.GetSystem<AudioSystem>()->mixer().maxVoices = 2;
    for (AudioSource* s : eng.GetSystem<AudioSystem>()->sources())
        s->Stop();
    c->Play();
    b->Play();
    eng.Run(1);
    a->Play();
    EXPECT_NEAR(heard(), 0.3f, 2e-3f);
}
