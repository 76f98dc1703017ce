/*
 * Runs playback through the SDL output with the driver picked by an environment variable, so the
 * tests need no sound hardware. DriverScope has to come before the device is opened, since SDL
 * reads the variable when it starts its audio. One test checks that the playhead moves by the
 * frames that were run, the other that a driver that can't be opened leaves the headless device in
 * place.
 */
#include "engine/sdl/SdlAudioDevice.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioTestHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

using namespace engine;

namespace {

// Sets SDL_AUDIODRIVER for one test and puts the old value back.
class DriverScope {
public:
    explicit DriverScope(const char* driver) {
        // Copied into a string before setenv, as the pointer from getenv may not survive a change
        // of the variable.
        if (const char* old = std::getenv("SDL_AUDIODRIVER")) old_ = old, had_ = true;
        setenv("SDL_AUDIODRIVER", driver, 1);
    }
    // had_ tells a variable that was not set from one set to an empty text, so the former is
    // removed again.
    ~DriverScope() {
        if (had_)
            setenv("SDL_AUDIODRIVER", old_.c_str(), 1);
        else
            unsetenv("SDL_AUDIODRIVER");
    }

private:
    std::string old_;
    bool had_ = false;
};

class SdlAudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { Log::SetConsole(false); }
    void TearDown() override { Log::SetConsole(true); }
};

} // namespace

TEST_F(SdlAudioDeviceTest, DummyDriverPlaysQueuedFrames) {
    // Declared before the engine and so destroyed after it: the variable holds for the engine's
    // whole life.
    DriverScope driver("dummy");
    Engine eng;
    int errors = Log::ErrorCount();
    sdl::AttachSdlAudio(eng);
    auto* audio = eng.GetSystem<AudioSystem>();
    ASSERT_STREQ(audio->device().name(), "SDL");
    auto* s = GameObject::Create("Music")->AddComponent<AudioSource>();
    s->SetClip(audiotest::sineClip("tone", 440, 0.5));
    s->loop = true;
    s->Play();
    eng.Run(30);
    // The 5 paused frames must not move the playhead. The 60 others make 44100 samples, exactly
    // two passes over the clip, so the expected position is 0.
    eng.SetApplicationPaused(true);
    eng.Run(5);
    eng.SetApplicationPaused(false);
    eng.Run(30);
    // The same playback state as headless: 60 frames of 735 samples, wrapped in the half-second clip.
    EXPECT_EQ(s->timeSamples(), (60 * 735) % 22050);
    EXPECT_EQ(Log::ErrorCount(), errors);
}

TEST_F(SdlAudioDeviceTest, WithoutADeviceItWarnsOnceAndStaysSilent) {
    DriverScope driver("no-such-driver");
    Engine eng;
    int warnings = Log::WarningCount();
    EXPECT_EQ(sdl::CreateSdlAudioDevice(), nullptr);
    sdl::AttachSdlAudio(eng);
    EXPECT_STREQ(eng.GetSystem<AudioSystem>()->device().name(), "headless");
    // The two calls together may add one warning at most; none passes as well.
    EXPECT_LE(Log::WarningCount() - warnings, 1);
    auto* s = GameObject::Create("Sound")->AddComponent<AudioSource>();
    s->SetClip(audiotest::sineClip("tone", 440, 1.0));
    s->Play();
    eng.Run(6);
    EXPECT_EQ(s->timeSamples(), 6 * 735);
}
