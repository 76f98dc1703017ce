/*
 * Raises runner events on a Character that carries CharacterAudio and checks which sounds are
 * played and how often the device vibrates. Sounds are observed through the AudioPlayer's event
 * and vibrations through that of MySDKManager, and both are gathered in lists on the fixture. A
 * test clears the lists it reads before it raises its events, since they go on growing otherwise.
 */
#include "PresentationFixture.h"

#include "foundation/AudioPlayer.h"
#include "run/Character.h"
#include "run/CharacterAudio.h"
#include "run/Game.h"
#include "services/MySDKManager.h"
#include "ui/SlideinPowerupHelper.h"

using namespace engine;
using presentation::Fixture;

namespace {

class CharacterAudioTest : public Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        eng = std::make_unique<Engine>();
        auto* player = GameObject::Create("AudioPlayer")->AddComponent<AudioPlayer>();
        // Names the catalogue before the first frame is stepped.
        player->soundCatalogue = "audio/sounds";
        GameObject* runner = GameObject::Create("Character");
        character = runner->AddComponent<Character>();
        runner->AddComponent<CharacterAudio>();
        // One frame passes before the subscriptions are made, so nothing played during it reaches
        // the lists.
        eng->Step();
        subs += AudioPlayer::Instance()->OnSoundPlayed.Subscribe([this](const std::string& s) { sounds.push_back(s); });
        subs += MySDKManager::OnVibrated().Subscribe([this](const std::string& ms) { vibrations.push_back(ms); });
    }
    void TearDown() override {
        // The handlers append to this fixture's lists, so they are dropped before the engine is
        // destroyed.
        subs.Clear();
        eng.reset();
        Fixture::TearDown();
    }
    std::unique_ptr<Engine> eng;
    Character* character = nullptr;
    Subscriptions subs;
    std::vector<std::string> sounds, vibrations;
};

TEST_F(CharacterAudioTest, EachRunnerEventHasItsSound) {
    using ST = Character::StumbleType;
    using SH = Character::StumbleHorizontalHit;
    using SV = Character::StumbleVerticalHit;
    // The sounds field is the whole list expected, so an extra sound fails a row as well, and an
    // empty list demands silence.
    struct Row {
        const char* event;
        std::function<void()> raise;
        std::vector<std::string> sounds;
    };
    const std::vector<Row> rows = {
        {"lane change",
         [&] { character->NotifyOnChangeTrack(Character::OnChangeTrackDirection::Left); },
         {"fenwa_Kq_run_dodge"}},
        {"jump", [&] { character->NotifyOnJump(); }, {"fenwa_Kq_run_jump"}},
        {"roll", [&] { character->NotifyOnRoll(); }, {"fenwa_Kq_run_roll"}},
        {"landing", [&] { character->NotifyOnLanding(character->transform()); }, {"fenwa_Kq_landing"}},
        {"landing while rolling",
         [&] {
             // The flag holds for this landing only, because the rows after it use the same
             // runner.
             character->isRolling = true;
             character->NotifyOnLanding(character->transform());
             character->isRolling = false;
         },
         {}},
        {"stumble", [&] { character->NotifyOnStumble(ST::Normal, SH::Center, SV::Lower, "x"); }, {"fenwa_Kq_stumble"}},
        {"bush", [&] { character->NotifyOnStumble(ST::Bush, SH::Center, SV::Lower, "x"); }, {"fenwa_Kq_stumble_bush"}},
        {"side", [&] { character->NotifyOnStumble(ST::Side, SH::Left, SV::Middle, "x"); }, {"fenwa_Kq_stumble_side"}},
        {"score booster", [&] { SlideinPowerupHelper::OnScoreBoostActivated().Raise(); }, {"fenwa_Kq_powerUp"}},
    };
    for (const Row& r : rows) {
        sounds.clear();
        r.raise();
        EXPECT_EQ(sounds, r.sounds) << r.event;
    }
}

TEST_F(CharacterAudioTest, StumblesInQuickSuccessionVibrateOnceButEachSounds) {
    // Moves the clock on before the first stumble. The lists are cleared afterwards, so they hold
    // only what the three stumbles cause.
    eng->RunSeconds(0.5f);
    vibrations.clear();
    sounds.clear();
    // No frame is stepped between the three calls, so they fall on the same moment and only one
    // vibration may result.
    for (int i = 0; i < 3; ++i)
        character->NotifyOnStumble(Character::StumbleType::Normal, Character::StumbleHorizontalHit::Center,
                                   Character::StumbleVerticalHit::Lower, "x");
    EXPECT_EQ(sounds.size(), 3u);
    EXPECT_EQ(vibrations.size(), 1u);
}

} // namespace
