#include "engine/audio/AudioSystem.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioTestHelpers.h"

#include <gtest/gtest.h>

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
