// The audio player on the headless mixer: stop timers, the sound switch, ducking, music switches, pools, pause,
// and the shipped sound catalogue.

#include "foundation/AudioPlayer.h"

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Resources.h"
#include "engine/audio/AudioClipLibrary.h"
#include "foundation/AudioSoundRecycle.h"
#include "foundation/Settings.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

using engine::AudioSource;

namespace {

// Seconds in one frame. The tests count 60 frames to the second, so a wait of 0.25 s is 15 frames.
constexpr float kFrame = 1.0f / 60.0f;

// The sample count is cut down to a whole number, so a clip can be a fraction of a sample shorter
// than asked. The steady value of 0.25 keeps it from being silent.
std::shared_ptr<engine::AudioClip> clipOf(const std::string& name, float seconds) {
    auto clip = engine::AudioClip::Create(name, static_cast<int>(seconds * engine::AudioClip::kDefaultFrequency));
    std::vector<float> data(clip->samples(), 0.25f);
    clip->SetData(data);
    return clip;
}

AudioPlayer::AudioClipInfo entry(const std::string& name, float seconds, bool loop = false, float volume = 0.6f) {
    AudioPlayer::AudioClipInfo info;
    info.Clip = clipOf(name, seconds);
    info.loop = loop;
    // Equal lower and upper bounds leave no spread in volume or pitch, so the tests can compare
    // levels exactly.
    info.minVolume = info.maxVolume = volume;
    info.minPitch = info.maxPitch = 1;
    return info;
}

// Gives each test its own data folder and engine. The folder path, preferences, settings and log
// console are shared by the whole process, so whatever SetUp changes there TearDown has to put
// back, or it would leak into the next test.
class AudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/audio_player_test_XXXXXX";
        // mkdtemp writes the folder's name over the X's, so the pattern has to be a writable
        // array. If this fails, the test body is skipped but TearDown still runs, with eng and dir
        // empty.
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        engine::Files::SetUserDataPath(dir);
        engine::Preferences::Reset();
        engine::Log::SetConsole(false);
        eng = std::make_unique<engine::Engine>();
        Settings::Forget();
    }
    void TearDown() override {
        // The engine goes first, while the settings and the folder that its objects may use are
        // still there.
        eng.reset();
        Settings::Forget();
        engine::Preferences::Reset();
        engine::Files::SetUserDataPath("");
        engine::Log::SetConsole(true);
        std::filesystem::remove_all(dir);
    }

    // A player with a short sound, a second of beep, a looping sound, the coin and three musics.
    AudioPlayer* makePlayer() {
        engine::GameObject* go = engine::GameObject::Create("AudioPlayer");
        // The object stays inactive until the lists are filled, so the player builds its sources
        // from complete lists. Added to an active object, it could start up with empty ones.
        go->SetActive(false);
        auto* p = go->AddComponent<AudioPlayer>();
        p->sounds = {entry("beep", 1.0f), entry("loop", 0.5f, true), entry("fenwa_Kq_coin", 0.4f),
                     entry("sting", 0.3f)};
        p->musics = {entry("menu", 4.0f, true, 0.8f), entry("city", 4.0f, true, 0.5f),
                     entry("other", 4.0f, true, 0.4f)};
        go->SetActive(true);
        eng->Step(); // a frame has passed: plays asked for now see a frame's time step
        return p;
    }
    void frames(int n) { eng->Run(n); }

    std::string dir;
    std::unique_ptr<engine::Engine> eng;
};

} // namespace

// The coin's pool is filled before any play is asked for, unlike the pool for beep in
// OtherPoolsGrowByOneCopyPerRequest, which grows with the requests.
TEST_F(AudioPlayerTest, BuildsNamedSourcesAndTheTwoWarmPools) {
    AudioPlayer* p = makePlayer();
    EXPECT_EQ(AudioPlayer::Instance(), p);
    ASSERT_NE(p->GetAudioSource("beep"), nullptr);
    // Named sources hang under a child object, so the hierarchy is part of what is checked here.
    EXPECT_EQ(p->GetAudioSource("beep")->gameObject()->transform()->parent()->gameObject()->name(), "Sound");
    EXPECT_EQ(p->GetAudioSource("nothing"), nullptr);
    EXPECT_FALSE(p->IsPlaying("nothing"));
    ASSERT_NE(p->GetMusicSource("menu"), nullptr);
    // Only the coin has an entry here; its pool is full at once and silent.
    AudioSoundRecycle* coins = p->GetAudioSourceRecycle("fenwa_Kq_coin");
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->recycleItems.size(), 20u);
    EXPECT_EQ(coins->gameObject()->name(), "fenwa_Kq_coin_recycle");
    for (auto& item : coins->recycleItems)
        EXPECT_FALSE(item->audio->isPlaying());
    // This sound has no entry in makePlayer, so there is no clip to pool and the lookup gives
    // null.
    EXPECT_EQ(p->GetAudioSourceRecycle("fenwa_Kq_run_dodge"), nullptr);

    // A second player sets up its own sources but never becomes the instance.
    AudioPlayer* second = makePlayer();
    EXPECT_NE(second->GetAudioSource("beep"), p->GetAudioSource("beep"));
    EXPECT_EQ(AudioPlayer::Instance(), p);
}

// A restart does not cancel the stop timer of the play before it. The first play sets a timer for
// frame 60; the restart at frame 30 would run to frame 90 on its own, but the old timer stops it
// at frame 60.
TEST_F(AudioPlayerTest, ARestartedSoundIsCutByTheTimerOfItsEarlierPlay) {
    AudioPlayer* p = makePlayer();
    AudioSource* beep = p->GetAudioSource("beep");
    p->PlaySound("beep", true);
    frames(30);
    EXPECT_TRUE(beep->isPlaying());
    p->PlaySound("beep", true);
    EXPECT_NEAR(beep->time(), 0.0f, 1e-4f);
    // The first play's timer runs out after one second, only half-way through the restarted play.
    int more = 0;
    // The bound of 60 frames ends the loop even if the sound never stops. A restart that dropped
    // the old timer would take about 60 frames here and fail the upper check below.
    while (beep->isPlaying() && more < 60) {
        frames(1);
        ++more;
    }
    // The expected count is 30 frames; the margin allows for the frame in which the timer fires.
    EXPECT_GE(more, 29);
    EXPECT_LE(more, 32);

    // Without restart a playing sound is left alone and gets no second timer.
    p->PlaySound("beep", true);
    frames(30);
    const float before = beep->time();
    p->PlaySound("beep", false);
    EXPECT_NEAR(beep->time(), before, 1e-4f);
}

TEST_F(AudioPlayerTest, ALoopingSoundPlaysUntilStopped) {
    AudioPlayer* p = makePlayer();
    p->PlaySound("loop", true);
    // 200 frames are about 3.3 s, more than six lengths of the 0.5 s clip, so a stop timer set for
    // a looping sound would show.
    frames(200);
    EXPECT_TRUE(p->IsPlaying("loop"));
    p->StopSound("loop");
    EXPECT_FALSE(p->IsPlaying("loop"));
}

// Goes through four ways of asking for a sound: at once, delayed, at a position from a pool, and
// ducking the music. The switch is read when the play is asked for, not when the sound starts.
TEST_F(AudioPlayerTest, TheSoundSwitchGatesEveryPlayByNameAtTheCall) {
    AudioPlayer* p = makePlayer();
    Settings::SetOptionSound(false);
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(engine::Preferences::GetInt("OPTION_SOUND", -1), 0);
    EXPECT_TRUE(p->GetAudioSource("beep")->mute);
    p->PlaySound("beep", true);
    p->PlaySound("sting", 0.1f, true);
    p->PlaySound("fenwa_Kq_coin", engine::Vector3{1, 0, 5});
    p->PlaySound("sting", 0.2f, 0.2f, 0.2f);
    // The delayed sting would start at frame 6 and last 18 frames, so at frame 20 it would still
    // be heard if the switch had not stopped it.
    frames(20);
    EXPECT_FALSE(p->IsPlaying("beep"));
    EXPECT_FALSE(p->IsPlaying("sting"));
    for (auto& item : p->GetAudioSourceRecycle("fenwa_Kq_coin")->recycleItems)
        EXPECT_FALSE(item->isUsing);

    // A delayed sound asked for while the switch was on plays even when it is turned off meanwhile.
    Settings::SetOptionSound(true);
    EXPECT_FALSE(p->GetAudioSource("beep")->mute);
    // The delay ends at about frame 15 and the clip lasts 18 frames, so the check at frame 20
    // falls inside the play. The source is muted by then, but isPlaying reports a running source
    // whether or not it is muted.
    p->PlaySound("sting", 0.25f, true);
    Settings::SetOptionSound(false);
    frames(20);
    EXPECT_TRUE(p->IsPlaying("sting"));
}

TEST_F(AudioPlayerTest, DuckingFadesTheMusicDownHoldsItSilentAndFadesItBack) {
    AudioPlayer* p = makePlayer();
    p->PlayMusic("menu", false);
    AudioSource* music = p->GetMusicSource("menu");
    // The level is read before the duck starts, because the fade writes to this same volume and
    // has to come back to it.
    const float s = music->volume;
    // The three times are 30 frames down, 60 frames silent and 30 frames up, 120 in all. The 130
    // frames sampled below leave ten to show that the level then stays put.
    p->PlaySound("sting", 0.5f, 1.0f, 0.5f);
    EXPECT_TRUE(p->IsPlaying("sting"));
    EXPECT_TRUE(p->isFading);
    std::vector<float> volumes;
    for (int i = 0; i < 130; ++i) {
        frames(1);
        // Entry i holds the volume after i + 1 frames, so entry 14 is the state 15 frames into the
        // 30 of the fade.
        volumes.push_back(music->volume);
    }
    // Half-way down the smooth curve stands at half the level.
    EXPECT_NEAR(volumes[14], s * (1 - AudioPlayer::Smooth(15.0f / 30.0f)), 1e-4f);
    // The check above follows the player's own Smooth; this one ties the middle of the curve to a
    // half on its own, so an error in Smooth would not pass unseen.
    EXPECT_NEAR(volumes[14], s * 0.5f, 0.06f * s);
    for (int i = 1; i < 30; ++i)
        EXPECT_LE(volumes[i], volumes[i - 1] + 1e-6f);
    // Silent through the pause.
    for (int i = 31; i < 88; ++i)
        EXPECT_EQ(volumes[i], 0.0f) << i;
    // Back up to the old level, smoothly.
    EXPECT_NEAR(volumes[105], s * 0.5f, 0.15f * s);
    EXPECT_FLOAT_EQ(volumes.back(), s);
    EXPECT_FALSE(p->isFading);

    // A ducking sound asked for during a fade only plays.
    p->PlayMusic("city", 0.5f);
    ASSERT_TRUE(p->isFading);
    // The earlier sting lasted only 0.3 s and is long over, so the playing source below must come
    // from this request.
    p->PlaySound("sting", 0.5f, 1.0f, 0.5f);
    EXPECT_TRUE(p->IsPlaying("sting"));
}

// The switch takes four stretches of half a second: down, silent on the old music, silent on the
// new one, up. The checks at 0.25, 0.75, 1.25 and 1.75 s sit in the middle of each, away from the
// edges where a frame more or less would matter.
TEST_F(AudioPlayerTest, ACityMusicSwitchFadesDownPausesSwitchesPausesAndFadesUp) {
    AudioPlayer* p = makePlayer();
    p->PlayMusic("menu", false);
    AudioSource* menu = p->GetMusicSource("menu");
    AudioSource* city = p->GetMusicSource("city");
    const float menuLevel = menu->volume, cityLevel = city->volume;
    p->PlayMusic("city", 0.5f, 0.5f, 0.5f);
    struct Sample {
        float t, menu, city;
        bool menuPlaying, cityPlaying;
    };
    std::vector<Sample> samples;
    for (int i = 1; i <= 150; ++i) {
        frames(1);
        samples.push_back({i * kFrame, menu->volume, city->volume, menu->isPlaying(), city->isPlaying()});
    }
    // The first sample is taken after one frame, hence the minus one: 0.25 s is frame 15, entry
    // 14. Rounding is needed because the quotient can land just under a whole number. A time must
    // lie between one frame and 2.5 s, or the index leaves the vector.
    auto at = [&](float t) { return samples[static_cast<size_t>(std::lround(t / kFrame)) - 1]; };
    EXPECT_TRUE(at(0.25f).menuPlaying);
    EXPECT_NEAR(at(0.25f).menu, menuLevel * 0.5f, 0.06f * menuLevel);
    EXPECT_TRUE(at(0.75f).menuPlaying); // silence, old music still current
    EXPECT_LT(at(0.75f).menu, 0.01f);
    EXPECT_FALSE(at(1.25f).menuPlaying); // switched: the old music stopped, at its full level again
    EXPECT_FLOAT_EQ(at(1.25f).menu, menuLevel);
    EXPECT_TRUE(at(1.25f).cityPlaying);
    EXPECT_EQ(at(1.25f).city, 0.0f);
    EXPECT_NEAR(at(1.75f).city, cityLevel * 0.5f, 0.1f * cityLevel);
    EXPECT_FLOAT_EQ(samples.back().city, cityLevel);
    EXPECT_EQ(p->currentMusicAudioSource.get(), city);
    EXPECT_EQ(p->currentMusic, "city");
    EXPECT_FALSE(p->isFading);
}

// Unlike the switch with three times, this form has no silent stretch and no fade of the old
// music: the new source is already playing when the call returns.
TEST_F(AudioPlayerTest, TheMenuMusicStopsTheOldOneAtOnceAndFadesInLinearly) {
    AudioPlayer* p = makePlayer();
    p->PlayMusic("city", false);
    AudioSource* city = p->GetMusicSource("city");
    AudioSource* menu = p->GetMusicSource("menu");
    const float menuLevel = menu->volume;
    p->PlayMusic("menu", 1.0f);
    EXPECT_FALSE(city->isPlaying());
    EXPECT_TRUE(menu->isPlaying());
    frames(29);
    // The fade takes its first step within the call, so after 29 frames it stands at 30/60. At
    // 29/60 a level of 0.8 would be off by about 0.013, far beyond the margin.
    EXPECT_NEAR(menu->volume, menuLevel * 0.5f, 1e-3f);
    frames(31);
    EXPECT_FLOAT_EQ(menu->volume, menuLevel);
    // A music request during a fade switches at once.
    p->PlayMusic("city", 1.0f);
    p->PlayMusic("other", false);
    EXPECT_TRUE(p->GetMusicSource("other")->isPlaying());
}

// A new music starts at its own level times the share of the full level that the old one had
// reached. With menu at 0.4 of 0.8 the share is 0.5, so city goes from 0.5 to 0.25. The old source
// gets its full level back, ready for its next play.
TEST_F(AudioPlayerTest, TheMusicHandsOverItsLevelWithoutDividingByZero) {
    AudioPlayer* p = makePlayer();
    AudioSource* menu = p->GetMusicSource("menu");
    AudioSource* city = p->GetMusicSource("city");
    AudioSource* other = p->GetMusicSource("other");
    const float menuLevel = menu->volume, cityLevel = city->volume, otherLevel = other->volume;
    // The first music becomes current with its own level as the full level.
    p->PlayMusic("menu", false);
    EXPECT_FLOAT_EQ(p->currentMusicMaxVolume, menuLevel);
    // Half-way through a fade the next music goes on at half its level; the old one gets its level back.
    menu->volume = menuLevel * 0.5f;
    p->PlayMusic("city", false);
    EXPECT_FLOAT_EQ(menu->volume, menuLevel);
    EXPECT_NEAR(city->volume, cityLevel * 0.5f, 1e-6f);
    // A full level of zero hands over at full level instead of dividing by it.
    p->currentMusicMaxVolume = 0;
    p->PlayMusic("other", false);
    // Dividing by the zero level would give infinity or not-a-number, which would then stay in the
    // source's volume.
    EXPECT_TRUE(std::isfinite(other->volume));
    EXPECT_FLOAT_EQ(other->volume, otherLevel);
    // The current music asked for again changes nothing.
    p->PlayMusic("other", true);
    EXPECT_FLOAT_EQ(other->volume, otherLevel);
}

// The music switch works through mute and does not gate plays as the sound switch does. The
// current music keeps running unheard, so turning the switch on only has to unmute it.
TEST_F(AudioPlayerTest, WithTheMusicSwitchOffMusicStillSwitchesMuted) {
    AudioPlayer* p = makePlayer();
    Settings::SetOptionMusic(false);
    p->PlayMusic("menu", false);
    EXPECT_TRUE(p->GetMusicSource("menu")->isPlaying());
    EXPECT_TRUE(p->GetMusicSource("menu")->mute);
    p->PlayMusic("city", 0.2f, 0.2f, 0.2f);
    // One second is enough for a switch made of 0.2 s stretches to be over.
    frames(60);
    EXPECT_TRUE(p->GetMusicSource("city")->isPlaying());
    EXPECT_TRUE(p->GetMusicSource("city")->mute);
    Settings::SetOptionMusic(true);
    EXPECT_FALSE(p->GetMusicSource("city")->mute);
    // A name without a source changes nothing.
    p->PlayMusic("nothing", 0.5f, 0.5f, 0.5f);
    p->PlayMusic("nothing", 1.0f);
    EXPECT_EQ(p->currentMusic, "city");
}

TEST_F(AudioPlayerTest, TheTwentyFirstOverlappingCoinIsDroppedAndCopiesEndAfterTheClip) {
    AudioPlayer* p = makePlayer();
    AudioSoundRecycle* pool = p->GetAudioSourceRecycle("fenwa_Kq_coin");
    for (int i = 0; i < 21; ++i)
        p->PlaySound("fenwa_Kq_coin", 1.0f + 0.05f * i, engine::Vector3{0, 1, float(i)});
    int using_ = 0, playing = 0;
    for (auto& item : pool->recycleItems) {
        // Adding the flags counts the copies that are set.
        using_ += item->isUsing;
        playing += item->audio->isPlaying();
    }
    EXPECT_EQ(pool->recycleItems.size(), 20u);
    // Request number 21 finds all 20 copies in use; it neither adds a copy nor takes one from an
    // earlier coin.
    EXPECT_EQ(using_, 20);
    EXPECT_EQ(playing, 20);
    // Copy 3 carries the pitch 1 + 0.05 * 3 and the position of request 3, so the requests took
    // the copies in order and each kept its own values.
    EXPECT_FLOAT_EQ(pool->recycleItems[3]->audio->pitch, 1.15f);
    EXPECT_FLOAT_EQ(pool->recycleItems[3]->audio->transform()->position().z, 3.0f);
    // Each copy is released after the clip's length (0.4 s) whatever its pitch.
    frames(26);
    for (auto& item : pool->recycleItems)
        EXPECT_FALSE(item->isUsing);
    // At half pitch the clip would need 0.8 s to play out. It still sounds at frame 20 and is cut
    // by frame 26, about half-way through.
    p->PlaySound("fenwa_Kq_coin", 0.5f, engine::Vector3{});
    frames(20);
    int busy = 0;
    for (auto& item : pool->recycleItems)
        busy += item->audio->isPlaying();
    EXPECT_EQ(busy, 1);
    frames(6);
    busy = 0;
    for (auto& item : pool->recycleItems)
        busy += item->audio->isPlaying();
    EXPECT_EQ(busy, 0) << "a lowered copy is cut at the clip's length, before its end";
}

TEST_F(AudioPlayerTest, OtherPoolsGrowByOneCopyPerRequest) {
    AudioPlayer* p = makePlayer();
    p->PlaySound("beep", engine::Vector3{});
    p->PlaySound("beep", engine::Vector3{});
    AudioSoundRecycle* pool = p->GetAudioSourceRecycle("beep");
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->recycleItems.size(), 2u);
    // Both 60-frame copies are finished by now, so the next request could have reused one.
    frames(70);
    p->PlaySound("beep", engine::Vector3{});
    EXPECT_EQ(pool->recycleItems.size(), 3u) << "below the limit every request makes a copy, even with free ones";
}

// The 4 s clip is far from its loop point after one second, so the positions can be compared
// directly.
TEST_F(AudioPlayerTest, PauseAndResumeKeepTheMusicPosition) {
    AudioPlayer* p = makePlayer();
    p->PlayMusic("menu", false);
    AudioSource* menu = p->GetMusicSource("menu");
    frames(60);
    const float position = menu->time();
    EXPECT_NEAR(position, 1.0f, 0.05f);
    eng->SetApplicationPaused(true);
    EXPECT_FALSE(menu->isPlaying());
    EXPECT_TRUE(p->audioPlayPaused);
    // Had the source gone on during these frames, it would stand about half a second further on
    // than the saved position.
    frames(30);
    eng->SetApplicationPaused(false);
    EXPECT_TRUE(menu->isPlaying());
    EXPECT_FALSE(p->audioPlayPaused);
    EXPECT_NEAR(menu->time(), position, 1e-3f);
}

// ---------------------------------------------------------------------------------------------------- content

namespace {

// Crossings of zero per second: a rough measure of how bright a sound is.
float brightness(const engine::AudioClip& clip) {
    std::vector<float> d;
    clip.GetData(d);
    int crossings = 0;
    // Each value is compared with the one before it in the same channel, and only the first
    // channel is counted: with two channels, d[2] against d[0]. Zero counts as positive. A pure
    // tone crosses twice per period, so 1000 Hz gives about 2000.
    for (size_t i = clip.channels(); i < d.size(); i += clip.channels())
        if ((d[i] >= 0) != (d[i - clip.channels()] >= 0)) ++crossings;
    return crossings / clip.length();
}

// A catalogue that cannot be loaded gives an empty list, not a failure; the caller notices because
// the city loops are then missing.
std::vector<std::string> catalogueNames(const std::string& path) {
    std::vector<std::string> names;
    auto j = engine::Resources::LoadJson(path);
    if (!j) return names;
    for (const auto& r : (*j)["clips"])
        names.push_back(r["name"].get<std::string>());
    return names;
}

} // namespace

TEST(SoundCatalogueTest, EveryNamedClipIsThereAndSoundsLikeWhatItIs) {
    engine::Log::SetConsole(false);
    engine::AudioClipLibrary::Clear();
    // The counters run on for the whole process, so loading is judged by their change and not by
    // their value.
    const int errors = engine::Log::ErrorCount(), warnings = engine::Log::WarningCount();
    EXPECT_GT(engine::AudioClipLibrary::LoadCatalogue("audio/sounds"), 0);
    EXPECT_GT(engine::AudioClipLibrary::LoadCatalogue("audio/music"), 0);
    EXPECT_GT(engine::AudioClipLibrary::LoadCatalogue("audio/loops"), 0);
    EXPECT_EQ(engine::Log::ErrorCount(), errors);
    EXPECT_EQ(engine::Log::WarningCount(), warnings);

    for (const char* name : {"fenwa_Kq_coin",
                             "fenwa_Kq_run_dodge",
                             "fenwa_Kq_run_jump",
                             "fenwa_Kq_superSneakers_jump",
                             "fenwa_Kq_run_roll",
                             "fenwa_Kq_landing",
                             "fenwa_Kq_H_land",
                             "fenwa_Kq_powerUp",
                             "fenwa_Kq_powerDown",
                             "fenwa_Kq_turboheadstart",
                             "fenwa_Kq_flyPack_mainLOOP",
                             "fenwa_Kq_death",
                             "fenwa_Kq_H_crash",
                             "fenwa_deat combo",
                             "ChristmasGameStart",
                             "bmx_magnet_on",
                             "bmx_magnet_off",
                             "prop_fly",
                             "prop_boom",
                             "fenwa_Kq_stumble",
                             "fenwa_Kq_stumble_bush",
                             "fenwa_Kq_stumble_side",
                             "fenwa_Kq_unlock",
                             "fenwa_Kq_ChestOpen",
                             "show_reward",
                             "lottery_sprit",
                             "Get_reward_sfx",
                             "prop_box_fall_sfx",
                             "chilun",
                             "Start_station_bg"}) {
        auto clip = engine::AudioClipLibrary::Find(name);
        // A missing clip ends the test, since the next line reads through the pointer; a silent
        // one is only reported and the loop goes on.
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->Peak(), 0.05f) << name << " is silent";
    }

    auto coin = engine::AudioClipLibrary::Find("fenwa_Kq_coin");
    auto death = engine::AudioClipLibrary::Find("fenwa_Kq_death");
    EXPECT_LT(coin->length(), 0.6f) << "a coin is short";
    EXPECT_GT(brightness(*coin), 2500.0f) << "a coin is bright";
    EXPECT_LT(brightness(*death), 1500.0f) << "the death sound is low";
    EXPECT_GT(death->length(), coin->length());

    // Each city has a loop of its own.
    std::vector<std::string> music = catalogueNames("audio/music");
    std::set<std::string> cities(music.begin(), music.end());
    for (const char* city : {"Bangkok_bg", "NewYork_bg", "Paris_bg"})
        EXPECT_TRUE(cities.count(city)) << city;
    std::vector<std::vector<float>> heads;
    for (const std::string& name : music) {
        const engine::SynthRecipe* r = engine::AudioClipLibrary::FindRecipe(name);
        ASSERT_TRUE(r);
        EXPECT_TRUE(r->loops()) << name;
        auto clip = engine::AudioClipLibrary::Find(name);
        EXPECT_GT(clip->length(), 4.0f) << name;
        std::vector<float> d;
        clip->GetData(d);
        // Only the opening 44100 values of each loop are kept and compared, which bounds the
        // memory and makes all the vectors the same length. Loops that differ only later would
        // count as repeats.
        d.resize(44100);
        for (const auto& other : heads)
            EXPECT_NE(d, other) << name << " repeats another loop";
        heads.push_back(std::move(d));
    }
    engine::AudioClipLibrary::Clear();
    engine::Log::SetConsole(true);
}
