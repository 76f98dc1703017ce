// The three switches in the preference store, and the audio player following them.

#include "foundation/Settings.h"

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "foundation/AudioPlayer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Settings and the preference store both keep static state, so the fixture clears the two of them,
// with a folder of its own behind the store.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/settings_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // The path is set before the store is reset, so that whatever is read next comes from the
        // new folder.
        engine::Files::SetUserDataPath(dir);
        engine::Preferences::Reset();
        engine::Log::SetConsole(false);
        Settings::Forget();
    }
    void TearDown() override {
        Settings::Forget();
        engine::Preferences::Reset();
        engine::Files::SetUserDataPath("");
        engine::Log::SetConsole(true);
        std::filesystem::remove_all(dir);
    }
    std::string dir;
};

} // namespace

TEST_F(SettingsTest, AnEmptyStoreReadsAllOnAndChangesAreWrittenThrough) {
    EXPECT_TRUE(Settings::optionSound());
    EXPECT_TRUE(Settings::optionMusic());
    EXPECT_TRUE(Settings::optionVibration());
    Settings::SetOptionSound(false);
    Settings::SetOptionVibration(false);
    // The default of -1 tells a stored 0 from a missing key, which would give -1.
    EXPECT_EQ(engine::Preferences::GetInt("OPTION_SOUND", -1), 0);
    EXPECT_EQ(engine::Preferences::GetInt("OPTION_VIBRATION", -1), 0);
    // Music was read but not set: reading a default must not write it to the store.
    EXPECT_FALSE(engine::Preferences::HasKey("OPTION_MUSIC"));

    // A new run reads the stored switches from the file.
    engine::Preferences::Reset();
    // Both layers have to be dropped. With the switches still held by Settings, the getters would
    // answer from memory and the stored file would go untested.
    Settings::Forget();
    EXPECT_FALSE(Settings::optionSound());
    EXPECT_TRUE(Settings::optionMusic());
    EXPECT_FALSE(Settings::optionVibration());
}

TEST_F(SettingsTest, StoredValuesOtherThanZeroReadAsOn) {
    engine::Preferences::SetInt("OPTION_MUSIC", 0);
    // Neither 0 nor 1, to show that the test for on is a comparison with zero.
    engine::Preferences::SetInt("OPTION_SOUND", 7);
    EXPECT_TRUE(Settings::optionSound());
    EXPECT_FALSE(Settings::optionMusic());
}

TEST_F(SettingsTest, TheAudioPlayerAppliesASwitchAtOnceAndOnTheFirstLoad) {
    engine::Engine eng;
    engine::GameObject* go = engine::GameObject::Create("AudioPlayer");
    // Kept inactive until the sounds list is filled, so that the player wakes up with its clip in
    // place.
    go->SetActive(false);
    auto* player = go->AddComponent<AudioPlayer>();
    AudioPlayer::AudioClipInfo beep;
    beep.Clip = engine::AudioClip::Create("beep", 4410);
    player->sounds = {beep};
    go->SetActive(true);
    engine::AudioSource* s = player->GetAudioSource("beep");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->mute);
    Settings::SetOptionSound(false);
    EXPECT_TRUE(s->mute);

    // The first load of the switches (the Settings component being created) applies them too.
    s->mute = false;
    // The stored sound switch is still off and the source was unmuted by hand, so the mute seen at
    // the end has to come from this load.
    Settings::Forget();
    engine::GameObject::Create("Settings")->AddComponent<Settings>();
    EXPECT_TRUE(Settings::optionsLoaded());
    EXPECT_TRUE(s->mute);
}
