/*
 * Plays the runner's sounds in answer to events, with no per-frame work. Start looks up the
 * helmet, character and game and ties their events to the handlers, which pick a clip name and
 * hand it to AudioPlayer, two of them adding a vibration. If the character or the game is missing,
 * its events are simply not subscribed.
 */
#include "run/CharacterAudio.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "foundation/AudioPlayer.h"
#include "run/Game.h"
#include "services/MySDKManager.h"
#include "world/Helmet.h"

#include "ui/SlideinPowerupHelper.h"

ENGINE_REGISTER_COMPONENT(CharacterAudio);

namespace {
// Kept names: the sounds play all through a run, and a name made for each would go to the heap.
const std::string kDodge = "fenwa_Kq_run_dodge";
const std::string kJump = "fenwa_Kq_run_jump";
const std::string kSuperJump = "fenwa_Kq_superSneakers_jump";
const std::string kRoll = "fenwa_Kq_run_roll";
const std::string kLand = "fenwa_Kq_landing";
const std::string kBoardLand = "fenwa_Kq_H_land";
const std::string kTurboHeadstart = "fenwa_Kq_turboheadstart";
const std::string kPowerUp = "fenwa_Kq_powerUp";

void play(const std::string& name) {
    if (AudioPlayer* audio = AudioPlayer::Instance()) audio->PlaySound(name, true);
}

} // namespace

void CharacterAudio::Start() {
    helmet = &Helmet::Instance();
    character = GetComponent<Character>();
    // Emptied first, so that a repeated Start does not leave a second set of handlers that would
    // double the sounds.
    subscriptions_.Clear();
    if (character) {
        subscriptions_ +=
            character->OnChangeTrack.Subscribe([this](Character::OnChangeTrackDirection) { OnChangeTrack(); });
        subscriptions_ += character->OnJump.Subscribe([this] { OnJump(); });
        subscriptions_ += character->OnRoll.Subscribe([this] { OnRoll(); });
        subscriptions_ += character->OnLanding.Subscribe([this](engine::Transform*) { OnLanding(); });
        subscriptions_ +=
            character->OnStumble.Subscribe([this](Character::StumbleType s, Character::StumbleHorizontalHit,
                                                  Character::StumbleVerticalHit, const std::string&) { OnStumble(s); });
    }
    game = Game::Instance();
    if (game) subscriptions_ += game->OnTurboHeadstartInput.Subscribe([this] { OnTurboHeadstart(); });
    subscriptions_ += SlideinPowerupHelper::OnScoreBoostActivated().Subscribe([this] { OnScoreBoostActivated(); });
}

void CharacterAudio::OnDestroy() {
    // The lambdas capture a bare this, so they must not outlive the component.
    subscriptions_.Clear();
}

void CharacterAudio::OnChangeTrack() {
    if (AudioPlayer* audio = AudioPlayer::Instance())
        audio->PlaySound(kDodge, character ? character->transform()->position() : engine::Vector3());
}

void CharacterAudio::OnJump() {
    play(game && game->HasSuperShoes() ? kSuperJump : kJump);
}

void CharacterAudio::OnRoll() {
    play(kRoll);
}

void CharacterAudio::OnLanding() {
    // A landing during a roll stays silent here, as the roll has its own sound.
    if (character && character->isRolling) return;
    const bool onBoard = helmet && helmet->IsActive();
    // The board sound needs an active helmet and a character for which IsAboveGround holds;
    // otherwise the plain landing plays.
    play(onBoard && character && character->IsAboveGround() ? kBoardLand : kLand);
}

void CharacterAudio::OnStumble(Character::StumbleType type) {
    // A type without an entry in the map plays nothing but still vibrates.
    if (auto it = stumbleClips.find(type); it != stumbleClips.end()) play(it->second);
    MySDKManager::PhoneVibrateWithCooldown();
}

void CharacterAudio::OnTurboHeadstart() {
    play(kTurboHeadstart);
}

void CharacterAudio::OnScoreBoostActivated() {
    play(kPowerUp);
    MySDKManager::PhoneVibrate("50");
}
