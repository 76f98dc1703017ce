/*
 * Calls the mixer directly on chosen sources and checks the samples it writes, so time moves by
 * exactly the frames asked for. Output is interleaved stereo: index 2 * f is the left side of
 * frame f and 2 * f + 1 the right. Constant clips let one sample stand for the level, while sine
 * clips serve where pitch, filtering or timing matters. Mixing also moves the sources on, so
 * repeated calls continue where the last one ended.
 */
#include "engine/audio/AudioMixer.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioTestHelpers.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace audiotest;

namespace {

class AudioMixerTest : public ::testing::Test {
protected:
    // The console switch is static and outlives the fixture, so TearDown has to turn it back on.
    void SetUp() override { Log::SetConsole(false); }
    void TearDown() override { Log::SetConsole(true); }

    // Looping is the default so that short clips do not run out while a test mixes them; tests
    // about a clip's end pass false.
    AudioSource* source(std::shared_ptr<AudioClip> clip, Vector3 at = {}, bool loop = true) {
        auto* go = GameObject::Create("Source");
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<AudioSource>();
        s->SetClip(std::move(clip));
        s->loop = loop;
        return s;
    }

    // Mixes frames of the given sources; interleaved stereo.
    std::vector<float> mix(const std::vector<AudioSource*>& sources, int frames, AudioMixer::Listener listener = {}) {
        std::vector<float> out(2 * static_cast<size_t>(frames));
        mixer.Mix(sources, listener, out.data(), frames);
        return out;
    }

    // Built before a test body runs, so an engine exists when source() creates its objects.
    Engine eng;
    AudioMixer mixer;
};

} // namespace

TEST_F(AudioMixerTest, VolumeAndRolloffScaleTheLevel) {
    // The expected factor is 1 - blend * (1 - roll-off). Linear falls from minDistance to
    // maxDistance: (11 - 3.5) / 10 = 0.75. Logarithmic is minDistance / distance: 2 / 4 = 0.5, and
    // at 40 it stays at 2 / 10 = 0.2. Inside minDistance the factor is 1. With blend 0.5 and a
    // roll-off of 0.5 it becomes 1 - 0.5 * 0.5 = 0.75.
    struct Case {
        AudioRolloffMode mode;
        float minDistance, maxDistance, distance, blend, expected;
    } cases[] = {
        {AudioRolloffMode::Linear, 1, 11, 0.5f, 1, 1.0f},
        {AudioRolloffMode::Linear, 1, 11, 1, 1, 1.0f},
        {AudioRolloffMode::Linear, 1, 11, 3.5f, 1, 0.75f},
        {AudioRolloffMode::Linear, 1, 11, 6, 1, 0.5f},
        {AudioRolloffMode::Linear, 1, 11, 11, 1, 0.0f},
        {AudioRolloffMode::Linear, 1, 11, 30, 1, 0.0f},
        {AudioRolloffMode::Linear, 1, 11, 6, 0.5f, 0.75f}, // half 3D: half the roll-off
        {AudioRolloffMode::Linear, 1, 11, 30, 0, 1.0f},    // 2D: no roll-off at all
        {AudioRolloffMode::Logarithmic, 2, 10, 1, 1, 1.0f},
        {AudioRolloffMode::Logarithmic, 2, 10, 4, 1, 0.5f},
        {AudioRolloffMode::Logarithmic, 2, 10, 8, 1, 0.25f},
        {AudioRolloffMode::Logarithmic, 2, 10, 40, 1, 0.2f}, // held from maxDistance on
    };
    auto clip = constantClip("dc", 0.5f, 0.1);
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "distance " << c.distance << " blend " << c.blend);
        AudioSource* s = source(clip, {0, 0, c.distance}); // straight ahead: no pan
        s->volume = 0.8f;
        s->rolloffMode = c.mode;
        s->minDistance = c.minDistance;
        s->maxDistance = c.maxDistance;
        s->spatialBlend = c.blend;
        s->Play();
        auto out = mix({s}, 64);
        // Left and right of frame 20. At 3.5 units this is 0.5 * 0.8 * 0.75 = 0.3 on both sides.
        EXPECT_NEAR(out[40], 0.5f * 0.8f * c.expected, 1e-5f);
        EXPECT_NEAR(out[41], 0.5f * 0.8f * c.expected, 1e-5f);
        DestroyImmediate(s->gameObject());
    }
}

TEST_F(AudioMixerTest, ListenerVolumeMuteAndSumming) {
    auto clip = constantClip("dc", 0.25f, 0.1);
    AudioSource* a = source(clip);
    AudioSource* b = source(clip);
    a->Play();
    b->Play();
    // Voices simply add up: 0.25 + 0.25.
    EXPECT_NEAR(mix({a, b}, 8)[4], 0.5f, 1e-6f);
    // A static setting that scales sources unless they opt out: a drops to 0.25 * 0.5 = 0.125,
    // while b stays at 0.25.
    AudioListener::volume = 0.5f;
    b->ignoreListenerVolume = true;
    EXPECT_NEAR(mix({a, b}, 8)[4], 0.125f + 0.25f, 1e-6f);
    // This is the third mix of 8 frames, and b moves on through it although it is silent, which
    // makes the 24 samples checked at the end.
    b->mute = true;
    EXPECT_NEAR(mix({a, b}, 8)[4], 0.125f, 1e-6f);
    // A muted source still moves on.
    EXPECT_EQ(b->timeSamples(), 24);
}

TEST_F(AudioMixerTest, SpatialSourcesPanToTheirSideOfTheListener) {
    auto clip = constantClip("dc", 1.0f, 0.1);
    AudioSource* right = source(clip, {2, 0, 0});
    right->spatialBlend = 1;
    // The source is 2 units away, inside minDistance, so roll-off stays out of it and the two
    // channels show the pan alone.
    right->minDistance = 5;
    right->Play();
    auto out = mix({right}, 8);
    EXPECT_NEAR(out[0], 0.0f, 1e-6f);
    EXPECT_NEAR(out[1], 1.0f, 1e-6f);
    // A listener turned round hears it on the left.
    out = mix({right}, 8, {Vector3{}, Quaternion::Euler(0, 180, 0)});
    EXPECT_NEAR(out[0], 1.0f, 1e-5f);
    EXPECT_NEAR(out[1], 0.0f, 1e-5f);
    // 2D sources use their own pan only.
    right->spatialBlend = 0;
    // Pan turns down the far side and leaves the near one: at -0.5 the left stays at 1 and the
    // right drops to 0.5.
    right->panStereo = -0.5f;
    out = mix({right}, 8);
    EXPECT_NEAR(out[0], 1.0f, 1e-6f);
    EXPECT_NEAR(out[1], 0.5f, 1e-6f);
}

TEST_F(AudioMixerTest, PitchChangesPlaybackSpeed) {
    auto clip = sineClip("tone", 441, 1.0);
    for (float pitch : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(pitch);
        AudioSource* s = source(clip);
        s->pitch = pitch;
        s->Play();
        // A tenth of a second of output. Even at pitch 2 it uses 8820 of the clip's 44100 samples,
        // so no loop seam disturbs the measured tone.
        auto out = mix({s}, 4410);
        EXPECT_NEAR(zeroCrossingHz(channel(out, 2, 0), 44100), 441 * pitch, 441 * pitch * 0.02);
        // The position counts clip samples, not output frames: at pitch 0.5, 4410 frames use 2205
        // of them.
        EXPECT_EQ(s->timeSamples(), static_cast<int>(4410 * pitch));
        DestroyImmediate(s->gameObject());
    }
}

TEST_F(AudioMixerTest, ClipsOfOtherRatesPlayInRealTime) {
    auto clip = sineClip("low-rate", 441, 1.0, 22050);
    AudioSource* s = source(clip);
    s->Play();
    // A quarter of a second of output uses 5512.5 samples of the 22050 Hz clip, so the tolerance
    // on the time leaves room for half a sample. Playing the clip sample for sample would reach
    // 0.5 s and double the tone.
    auto out = mix({s}, 44100 / 4);
    EXPECT_NEAR(s->time(), 0.25f, 1e-4f);
    EXPECT_NEAR(zeroCrossingHz(channel(out, 2, 0), 44100), 441, 5);
}

TEST_F(AudioMixerTest, StereoClipsKeepTheirChannels) {
    // The length is in frames: 100 frames of two channels take the 200 interleaved values filled
    // in below.
    auto clip = AudioClip::Create("stereo", 100, 2);
    std::vector<float> d(200);
    for (size_t i = 0; i < 100; ++i)
        d[2 * i] = 0.25f, d[2 * i + 1] = -0.75f;
    clip->SetData(d);
    AudioSource* s = source(clip);
    s->Play();
    auto out = mix({s}, 10);
    // Within one 16-bit step of the loudest sample.
    EXPECT_NEAR(out[6], 0.25f, 0.75f / 32767);
    // Indexes 6 and 7 are the two sides of frame 3.
    EXPECT_NEAR(out[7], -0.75f, 0.75f / 32767);
}

TEST_F(AudioMixerTest, LowPassFilterDullsHighTones) {
    auto high = sineClip("high", 8000, 0.5);
    auto low = sineClip("low", 100, 0.5);
    struct Case {
        std::shared_ptr<AudioClip> clip;
        bool bypass;
        // Limits for the energy of the filtered sound divided by that of the plain one. 8000 Hz
        // lies four octaves above the 500 Hz cutoff and nearly vanishes, 100 Hz lies below it and
        // passes, and a bypassed filter leaves even the high tone as it was.
        double minRatio, maxRatio;
    } cases[] = {{high, false, 0.0, 0.05}, {low, false, 0.9, 1.01}, {high, true, 0.99, 1.01}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.clip->name() + (c.bypass ? " bypassed" : ""));
        AudioSource* plain = source(c.clip);
        AudioSource* filtered = source(c.clip);
        filtered->gameObject()->AddComponent<AudioLowPassFilter>()->cutoffFrequency = 500;
        filtered->bypassEffects = c.bypass;
        plain->Play();
        filtered->Play();
        // Both sources play the same clip from its start, so the clip's own level cancels out of
        // the ratio.
        double ratio =
            energy(channel(mix({filtered}, 8192), 2, 0, 1024)) / energy(channel(mix({plain}, 8192), 2, 0, 1024));
        EXPECT_GE(ratio, c.minRatio);
        EXPECT_LE(ratio, c.maxRatio);
        DestroyImmediate(plain->gameObject());
        DestroyImmediate(filtered->gameObject());
    }
}

TEST_F(AudioMixerTest, OnlyTheMostImportantVoicesAreHeard) {
    auto clip = constantClip("dc", 0.25f, 0.1);
    AudioSource* minor = source(clip);
    AudioSource* major = source(clip);
    minor->priority = 200;
    major->priority = 10;
    minor->volume = 0.5f;
    minor->Play();
    major->Play();
    // A lower priority number is more important, so major at 10 takes the one voice. The mix reads
    // 0.25; minor alone would give 0.125 and both together 0.375.
    mixer.maxVoices = 1;
    EXPECT_NEAR(mix({minor, major}, 8)[4], 0.25f, 1e-6f);
    // The silenced voice keeps time.
    EXPECT_EQ(minor->timeSamples(), 8);
}

TEST_F(AudioMixerTest, MixingAndSilentAdvanceKeepTheSameState) {
    auto clip = sineClip("tone", 300, 0.3);
    AudioSource* a = source(clip, {}, false);
    AudioSource* b = source(clip, {}, false);
    // An uneven pitch makes each step 735 * 1.37 = 1006.95 samples, so the two paths agree only if
    // they carry the fraction alike.
    a->pitch = b->pitch = 1.37f;
    a->Play();
    b->Play();
    // Seven steps reach about 7049 of the clip's 13230 samples, so this compares the two while
    // they are playing.
    for (int i = 0; i < 7; ++i) {
        mix({a}, 735);
        mixer.Advance({b}, 735);
        EXPECT_EQ(a->timeSamples(), b->timeSamples());
        EXPECT_EQ(a->isPlaying(), b->isPlaying());
    }
    // With these, 27 steps would come to about 27188 samples, well past the end, so both must have
    // stopped.
    for (int i = 0; i < 20; ++i) {
        mix({a}, 735);
        mixer.Advance({b}, 735);
    }
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
}

// With a background maker, the mix never waits for a deferred clip: it hands the clip on once and plays silence,
// keeping the same time as a clip that sounds, until the clip is made; without one it makes the clip at once.
TEST_F(AudioMixerTest, ADeferredClipIsMadeElsewhereWhileItsTimeRunsOn) {
    const auto tone = [](std::vector<float>& out) {
        out.resize(44100);
        for (size_t i = 0; i < out.size(); ++i)
            out[i] = 0.5f * std::sin(static_cast<float>(i) * 0.05f);
    };
    std::vector<std::shared_ptr<const AudioClip>> handed;
    // This maker just stores the clip and makes nothing, so the clip stays silent until the test
    // realises it. The maker is static and refers to a local list, so it has to be removed before
    // the test ends.
    AudioClip::SetBackgroundMaker([&](std::shared_ptr<const AudioClip> c) { handed.push_back(std::move(c)); });
    AudioSource* waiting = source(AudioClip::CreateDeferred("waiting", 44100, 1, 44100, tone));
    AudioSource* ready = source(AudioClip::CreateDeferred("ready", 44100, 1, 44100, tone));
    // Made up front, so this clip sounds from its first mix and serves as the reference for time
    // and sound.
    ready->clip()->Realise();
    waiting->Play();
    ready->Play();

    EXPECT_EQ(peak(mix({waiting}, 512)), 0.0f);
    EXPECT_EQ(peak(mix({waiting}, 512)), 0.0f);
    // Two mixes have met the unmade clip, yet it was handed over a single time.
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].get(), waiting->clip().get());
    EXPECT_FALSE(waiting->clip()->realised());
    // One mix of 1024 frames equals the two of 512 above, so both positions must now match.
    EXPECT_GT(peak(mix({ready}, 1024)), 0.4f);
    EXPECT_EQ(waiting->timeSamples(), ready->timeSamples());

    // Made, it sounds from where its time has got to, as the other one does.
    handed[0]->Realise();
    EXPECT_EQ(mix({waiting}, 256), mix({ready}, 256));

    AudioClip::SetBackgroundMaker(nullptr);
    AudioSource* direct = source(AudioClip::CreateDeferred("direct", 44100, 1, 44100, tone));
    direct->Play();
    EXPECT_GT(peak(mix({direct}, 1024)), 0.4f);
    // Still the one from before: with no maker set, the mix made the last clip itself.
    EXPECT_EQ(handed.size(), 1u);
}
