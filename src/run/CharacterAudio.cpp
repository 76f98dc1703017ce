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
void play(const std::string& name) {
    if (AudioPlayer* audio = AudioPlayer::Instance()) audio->PlaySound(name, true);
}

} // namespace

void CharacterAudio::Start() {
    helmet = &Helmet::Instance();
    character = GetComponent<Character>();
    subscriptions_.Clear();
    if (character) {
        subscriptions_ +=
            character->OnChangeTrack.Subscribe([this](Character::OnChangeTrackDirection) { OnChangeTrack(); });
        subscriptions_ += character->OnJump.Subscribe([this] { OnJump(); });
        subscriptions_ += character->OnRoll.Subscribe([this] { OnRoll(); });
        subscriptions_ += character->OnLanding.Subscribe([this](engine::Transform*) { OnLanding(); });
        subscriptions_ +=
            character->OnStumble.Subscribe([this](Character::StumbleType s, Character::StumbleHorizontalHit,
                                                  Character::StumbleVerticalHit, std::string) { OnStumble(s); });
    }
    game = Game::Instance();
    if (game) subscriptions_ += game->OnTurboHeadstartInput.Subscribe([this] { OnTurboHeadstart(); });
    subscriptions_ += SlideinPowerupHelper::OnScoreBoostActivated().Subscribe([this] { OnScoreBoostActivated(); });
}

void CharacterAudio::OnDestroy() {
    subscriptions_.Clear();
}

void CharacterAudio::OnChangeTrack() {
    if (AudioPlayer* audio = AudioPlayer::Instance())
        audio->PlaySound("fenwa_Kq_run_dodge", character ? character->transform()->position() : engine::Vector3());
}

void CharacterAudio::OnJump() {
    play(game && game->HasSuperShoes() ? "fenwa_Kq_superSneakers_jump" : "fenwa_Kq_run_jump");
}

void CharacterAudio::OnRoll() {
    play("fenwa_Kq_run_roll");
}

void CharacterAudio::OnLanding() {
    if (character && character->isRolling) return;
    const bool onBoard = helmet && helmet->IsActive();
    play(onBoard && character && character->IsAboveGround() ? "fenwa_Kq_H_land" : "fenwa_Kq_landing");
}

void CharacterAudio::OnStumble(Character::StumbleType type) {
    if (auto it = stumbleClips.find(type); it != stumbleClips.end()) play(it->second);
    MySDKManager::PhoneVibrateWithCooldown();
}

void CharacterAudio::OnTurboHeadstart() {
    play("fenwa_Kq_turboheadstart");
}

void CharacterAudio::OnScoreBoostActivated() {
    play("fenwa_Kq_powerUp");
    MySDKManager::PhoneVibrate("50");
}
