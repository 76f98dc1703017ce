// The sound manager's entries, loops and stings on the headless mixer.

#include "foundation/SoundManager.h"

#include "engine/Engine.h"
#include "engine/Files.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Preferences.h"
#include "engine/Scene.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioSource.h"
#include "foundation/ChestOpenSound.h"
#include "foundation/IngameLoop.h"
#include "foundation/ReviveLoop.h"
#include "foundation/ScoreCounterSoundPlayer.h"
#include "foundation/Settings.h"
#include "foundation/StartSound.h"
#include "foundation/TopMenuLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The tests count time in engine steps of this length: 60 steps are one second.
constexpr float kFrame = 1.0f / 60.0f;

std::shared_ptr<engine::AudioClip> clipOf(const std::string& name, float seconds) {
    // The length is given in samples, so seconds are multiplied by the default frequency and cut
    // to a whole number.
    auto clip = engine::AudioClip::Create(name, static_cast<int>(seconds * engine::AudioClip::kDefaultFrequency));
    clip->SetData(std::vector<float>(clip->samples(), 0.2f));
    return clip;
}

// Builds a new engine for each test, with the preferences cleared first so that a stored music
// switch cannot mute anything. Tests call makeManager() when they need the manager; the loop and
// sting pointers are null until then.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/sound_manager_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        engine::Files::SetUserDataPath(dir);
        engine::Preferences::Reset();
        engine::Log::SetConsole(false);
        eng = std::make_unique<engine::Engine>();
        bg = clipOf("bg", 8);
        menuClip = clipOf("menu", 8);
        chest = clipOf("chest", 1);
    }
    void TearDown() override {
        // The engine goes first, while the preferences and the folder still exist. The loop and
        // sting pointers are not to be used after this.
        eng.reset();
        engine::Preferences::Reset();
        engine::Files::SetUserDataPath("");
        engine::Log::SetConsole(true);
        std::filesystem::remove_all(dir);
    }

    // A manager with the in-run loop, the menu loop, a chest sting and a revive sting below it.
    SoundManager* makeManager() {
        engine::GameObject* root = engine::GameObject::Create("SoundManager");
        // The tree is built under an inactive root, so nothing wakes up before the loops have
        // their clips.
        root->SetActive(false);
        auto* m = root->AddComponent<SoundManager>();
        loop = engine::GameObject::Create("IngameLoop", root->transform())->AddComponent<IngameLoop>();
        loop->bgclip = bg;
        engine::GameObject::Create("TopMenuLoop", root->transform())->AddComponent<TopMenuLoop>()->topmenuLoop =
            menuClip;
        sting = engine::GameObject::Create("ChestOpenSound", root->transform())->AddComponent<ChestOpenSound>();
        sting->chestOpenSound = chest;
        // Switching the root on wakes the manager with its children complete, which is when it can
        // find them.
        root->SetActive(true);
        return m;
    }

    std::string dir;
    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<engine::AudioClip> bg, menuClip, chest;
    // Plain pointers into the scene: the game objects own these components, not the fixture.
    IngameLoop* loop = nullptr;
    ChestOpenSound* sting = nullptr;
};

} // namespace

TEST_F(SoundManagerTest, FindsItsLoopsAndPlaysTheInRunMusicFromCreation) {
    SoundManager* m = makeManager();
    EXPECT_EQ(SoundManager::Instance(), m);
    EXPECT_EQ(m->ingame.get(), loop);
    EXPECT_EQ(m->chestOpen.get(), sting);
    EXPECT_TRUE(m->topmenu);
    // makeManager() adds no revive loop, and a missing loop leaves its slot empty.
    EXPECT_FALSE(m->revive);
    EXPECT_EQ(m->_soundList.size(), 5u);
    ASSERT_TRUE(loop->backgroundMusic);
    // Playing already, although no test code has called Play yet.
    EXPECT_TRUE(loop->backgroundMusic->isPlaying());
    EXPECT_TRUE(loop->backgroundMusic->loop);
    EXPECT_FLOAT_EQ(loop->backgroundMusic->volume, 0.3f);
    EXPECT_TRUE(loop->backgroundMusic->bypassEffects);

    // Stopped under the menus it is dull and quieter; playing again, clear.
    loop->Play();
    // Different from the in-run 0.3, so the check after Stop can tell the two levels apart.
    loop->menuMusicVolume = 0.1f;
    loop->Stop();
    EXPECT_FALSE(loop->backgroundMusic->bypassEffects);
    EXPECT_FLOAT_EQ(loop->backgroundMusic->volume, 0.1f);
    loop->Play();
    EXPECT_TRUE(loop->backgroundMusic->bypassEffects);

    // The menu loop lends its clip to the in-run loop and gives it back.
    m->SetLoopState(LoopType::topmenu);
    // The menu loop has to be the current one before BackgroundSoundChange, since the clip it
    // lends is the current loop's: false puts the menu clip in, true brings the in-run clip back.
    m->BackgroundSoundChange(false);
    EXPECT_EQ(loop->backgroundMusic->clip(), menuClip);
    m->BackgroundSoundChange(true);
    EXPECT_EQ(loop->backgroundMusic->clip(), bg);
    m->SetLoopState(LoopType::none);
    // Setting none does not clear the current sound; it stays at the loop chosen last.
    EXPECT_EQ(m->currentSound(), m->GetLoop(LoopType::topmenu));

    // A second manager removes itself.
    engine::Ref<engine::GameObject> other(engine::GameObject::Create("Other"));
    other->AddComponent<SoundManager>();
    // The duplicate is gone after a step, and the Ref then reads as false where a plain pointer
    // would dangle.
    eng->Step();
    EXPECT_FALSE(other);
    EXPECT_EQ(SoundManager::Instance(), m);
}

TEST_F(SoundManagerTest, TheChestOpenStingDipsTheMusicToSilenceAndBack) {
    makeManager();
    loop->Play();
    sting->Play();
    EXPECT_TRUE(sting->chestSource->isPlaying());
    EXPECT_TRUE(loop->infading);
    std::vector<float> level;
    // Eight seconds cover the whole course: 0.5 s down, 3 s silent and 4 s up end at 7.5 s.
    for (int i = 0; i < 8 * 60; ++i) {
        eng->Step();
        level.push_back(loop->musicVolume);
    }
    // Turns a time into the entry recorded after that many steps: 0.25 s is step 15, stored at
    // index 14. The time must be at least one frame, or the index would fall below zero.
    auto at = [&](float t) { return level[static_cast<size_t>(std::lround(t / kFrame)) - 1]; };
    EXPECT_NEAR(at(0.25f), 0.15f, 0.02f); // half-way down the 0.5 s fade
    EXPECT_EQ(at(0.6f), 0.0f);            // silent ...
    EXPECT_EQ(at(3.4f), 0.0f);            // ... for 3 seconds
    EXPECT_NEAR(at(5.5f), 0.15f, 0.02f);  // half-way up the 4 s fade
    EXPECT_FLOAT_EQ(at(7.6f), 0.3f);      // back at the in-run level
    EXPECT_FLOAT_EQ(loop->backgroundMusic->volume, 0.3f);
    // The first 30 entries are the half second of the fade-down, in which the level may stay equal
    // but not rise.
    for (size_t i = 1; i < 30; ++i)
        EXPECT_LE(level[i], level[i - 1]);
}

TEST_F(SoundManagerTest, AClipChangeDuringTheFadeDownWaitsForTheEndOfThePause) {
    makeManager();
    loop->Play();
    sting->Play();
    // Ten frames are about 0.17 s, well inside the 0.5 s fade.
    eng->Run(10);
    // While the sting runs the new clip is parked in nextClip instead of being swapped in.
    loop->ChangeAudioClip(menuClip);
    EXPECT_EQ(loop->backgroundMusic->clip(), bg);
    EXPECT_EQ(loop->nextClip, menuClip);
    eng->Run(30); // the fade-down is over, the pause runs: still waiting
    EXPECT_EQ(loop->backgroundMusic->clip(), bg);
    // 220 frames in all, about 3.67 s, are just past the end of the pause at 3.5 s, so the swap
    // has happened and nextClip is empty again.
    eng->Run(3 * 60);
    EXPECT_EQ(loop->backgroundMusic->clip(), menuClip);
    EXPECT_FALSE(loop->nextClip);
}

TEST_F(SoundManagerTest, AfterStopTheFadeUpStillEndsAtTheInRunLevel) {
    makeManager();
    loop->Play();
    loop->menuMusicVolume = 0.1f;
    sting->Play();
    // Stop comes after the sting has started, so the menu level of 0.1 meets a fade already under
    // way. Nine seconds later that fade is over and has ended at the in-run level, not at 0.1.
    loop->Stop();
    eng->Run(9 * 60);
    EXPECT_FLOAT_EQ(loop->musicVolume, loop->ingameMusicVolume);
}

TEST_F(SoundManagerTest, TheMusicSwitchMutesTheInRunLoop) {
    makeManager();
    Settings::SetOptionMusic(false);
    // Called by hand, so the check covers how the loop reads the switch, not who tells it of a
    // change.
    loop->UpdateMusicMute();
    EXPECT_TRUE(loop->backgroundMusic->mute);
    Settings::SetOptionMusic(true);
    loop->UpdateMusicMute();
    EXPECT_FALSE(loop->backgroundMusic->mute);
}

TEST_F(SoundManagerTest, EntriesReplayTheClipTheyHoldAndServeABusyList) {
    SoundManager* m = makeManager();
    auto a = clipOf("a", 0.5f), b = clipOf("b", 0.5f);
    SoundInfo* first = m->PlayAudioClip(a, engine::AudioRolloffMode::Linear, 0.5f, 0.5f, 1, 1, {});
    ASSERT_TRUE(first);
    EXPECT_EQ(first->name(), "a");
    EXPECT_EQ(first->gameObject->name(), "a");
    EXPECT_FALSE(first->available);
    // An entry becomes available a little after its clip ends: 40 frames are 0.67 s, past the 0.6
    // s needed here.
    eng->Run(40); // 0.5 s + 0.1 s
    EXPECT_TRUE(first->available);
    // An entry that holds the clip is taken even though an "empty" one comes before it.
    SoundInfo* other = m->PlayAudioClip(b, engine::AudioRolloffMode::Linear, 0.5f, 0.5f, 1, 1, {});
    eng->Run(40);
    // The first entry was free again, yet the new clip went elsewhere, which leaves the holder of
    // "a" ready for a replay.
    ASSERT_NE(other, first);
    // Moves the front entry to the back, so a plain search from the start would meet other entries
    // before the one holding the clip.
    std::rotate(m->_soundList.begin(), m->_soundList.begin() + 1, m->_soundList.end());
    ASSERT_EQ(m->_soundList.back().get(), first);
    EXPECT_EQ(m->PlayAudioClip(a, engine::AudioRolloffMode::Linear, 0.5f, 0.5f, 1, 1, {}), first);

    // With every entry busy the list grows to its limit, and beyond it an entry is taken over.
    m->maxCapacity = 7;
    std::vector<SoundInfo*> played;
    // No step runs between these calls, so none of the one-second clips can end. Nine requests on
    // a list of at most seven have to reuse busy entries.
    for (int i = 0; i < 9; ++i)
        played.push_back(m->PlayAudioClip(clipOf("c" + std::to_string(i), 1), engine::AudioRolloffMode::Linear, 0.5f,
                                          0.5f, 1, 1, {}));
    for (SoundInfo* s : played)
        ASSERT_TRUE(s);
    EXPECT_EQ(m->_soundList.size(), 7u);
    // The list of results may name one entry more than once, so the check is on the last request,
    // whose clip nothing has replaced.
    EXPECT_TRUE(played.back()->audioSource->isPlaying());
    EXPECT_EQ(played.back()->name(), "c8");

    // Without a clip there is nothing to play, and the caller gets null instead of an entry.
    AudioClipInfo none;
    EXPECT_EQ(m->PlayAudioClip(none), nullptr);
}

TEST_F(SoundManagerTest, AnEntryThatDestroysItselfLeavesTheList) {
    SoundManager* m = makeManager();
    SoundInfo* s = m->PlayAudioClip(clipOf("once", 0.2f), engine::AudioRolloffMode::Linear, 1, 1, 1, 1, {});
    // Set after playback has started: the flag is looked at when the clip is done, not when it
    // begins.
    s->destroyAfterPlay = true;
    eng->Run(30);
    // One fewer than the five entries made at the start, with no replacement added. The pointer s
    // must not be used any more.
    EXPECT_EQ(m->_soundList.size(), 4u);
}

TEST_F(SoundManagerTest, ScoreTicksRiseWithTheCountAndCloseAtPitchTwo) {
    engine::GameObject* go = engine::GameObject::Create("Score");
    go->SetActive(false);
    auto* ticks = go->AddComponent<ScoreCounterSoundPlayer>();
    ticks->scoreSound = clipOf("tick", 0.2f);
    go->SetActive(true);
    ticks->PlayCoinSound(1);
    // The pitch is 2 to the power of the argument: 1 gives 2, and 0.5 below gives the square root
    // of 2, 1.41421.
    EXPECT_FLOAT_EQ(ticks->scoreSource->pitch, 2.0f);
    int starts = 0;
    float lastTime = 1;
    for (int i = 0; i < 30; ++i) {
        eng->Step();
        // A new tick rewinds the source, so its time drops below the last one seen. lastTime
        // starts at 1, longer than the 0.2 s clip, so the first step counts as a start too.
        if (ticks->scoreSource->time() < lastTime) ++starts;
        lastTime = ticks->scoreSource->time();
    }
    // 0.5 s at one tick every 0.0625 s.
    EXPECT_NEAR(starts, 8, 1);
    ticks->PlayCoinSound(0.5f);
    // A tick falls every 3.75 frames, so five frames contain at least one at the new pitch.
    eng->Run(5);
    EXPECT_NEAR(ticks->scoreSource->pitch, 1.41421f, 1e-4f);
    // Stopping in the middle still ends on the closing pitch of 2, and playScore goes off.
    ticks->StopScoreSound();
    eng->Run(5);
    EXPECT_FLOAT_EQ(ticks->scoreSource->pitch, 2.0f);
    EXPECT_FALSE(ticks->playScore);
}

namespace {

// The shared scene's manager as authored: every loop it can make current is there, each with a clip to play.
TEST_F(SoundManagerTest, TheSharedScenesManagerHasEveryLoopWithItsClip) {
    // makeManager() is not used here: the manager under test must be the one that the loaded scene
    // brings with it.
    for (const char* catalogue : {"audio/sounds", "audio/music", "audio/loops"})
        engine::AudioClipLibrary::LoadCatalogue(catalogue);
    ASSERT_NE(engine::SceneManager::LoadScene("Merge", engine::LoadSceneMode::Additive), nullptr);
    SoundManager* manager = SoundManager::Instance();
    ASSERT_NE(manager, nullptr);
    for (LoopType type : {LoopType::flypack, LoopType::magnet, LoopType::revive, LoopType::unlock, LoopType::start,
                          LoopType::chestopen, LoopType::chestshow, LoopType::ingame, LoopType::topmenu}) {
        // Names the loop type in a failure, and the check below is not fatal, so one run reports
        // every missing loop.
        SCOPED_TRACE(engine::EnumToString(type));
        EXPECT_NE(manager->GetLoop(type), nullptr);
    }
    // The magnet's hum loops from its own source.
    ASSERT_NE(manager->magnet.get(), nullptr);
    auto* source = manager->magnet->GetComponent<engine::AudioSource>();
    ASSERT_NE(source, nullptr);
    ASSERT_NE(source->clip(), nullptr);
    EXPECT_GT(source->clip()->length(), 0.5f);
    EXPECT_TRUE(source->loop);
    // Started through the general loop interface, the magnet must end up playing on the source
    // examined above.
    manager->GetLoop(LoopType::magnet)->Play();
    EXPECT_TRUE(source->isPlaying());
}

} // namespace
