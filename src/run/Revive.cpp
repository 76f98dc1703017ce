/*
 * Carries out the answer to the revive offer as coroutines started on this component. Accepting
 * reports an analytics event, then plays particles and a sound, waits, clears track ahead of the
 * runner and calls the controller's revive between two events; a frame later the character hops
 * and the in-run screen counts down. Declining starts the controller's own routine here instead.
 */
#include "run/Revive.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/AudioPlayer.h"
#include "foundation/PlayerInfo.h"
#include "run/Character.h"
#include "run/Game.h"
#include "run/SceneInstance.h"
#include "services/MySDKManager.h"
#include "ui/IngameScreen.h"
#include "ui/UIScreenController.h"
#include "world/TrackController.h"

#include <string>

ENGINE_REGISTER_COMPONENT(Revive);

Revive* Revive::Instance() {
    return SceneInstance<Revive>();
}

void Revive::describe(engine::Fields& f) {
    f("WaitForParticlesDelay", WaitForParticlesDelay)("RemoveObstaclesDistance",
                                                      RemoveObstaclesDistance)("reviveParticle", reviveParticle);
}

void Revive::Awake() {
    Bind();
}

void Revive::Bind() {
    // Fills empty references and keeps those already set, so it can be called again whenever
    // another object may have appeared.
    if (!character) character.reset(Character::Instance());
    if (!game) game.reset(Game::Instance());
    if (!trackController) trackController.reset(TrackController::Instance());
}

void Revive::SendRevive() {
    Bind();
    const int runs = PlayerInfo::Instance().numberOfRuns();
    MySDKManager::TrackGameEvent("revive", {{"start_times", std::to_string(runs)}});
    StartRoutine(ReviveNow());
}

void Revive::SendSkipRevive() {
    Bind();
    if (game) StartRoutine(game->SkipRevive());
}

engine::Routine Revive::ReviveNow() {
    if (reviveParticle) {
        reviveParticle->gameObject()->SetActive(true);
        reviveParticle->Play();
    }
    if (AudioPlayer* audio = AudioPlayer::Instance()) audio->PlaySound("fenwa_deat combo", 0.5f, 0.5f, 1.5f);
    // At a steady 60 frames per second the default 0.144 s takes nine frames; zero or less skips
    // the wait.
    float timer = WaitForParticlesDelay;
    while (timer > 0) {
        timer -= engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // Frames have passed since the last lookup, so references still empty get another chance.
    Bind();
    // The cleared length grows with speed: at a normalized speed of 1.2 it is 250 * 1.2 = 300.
    if (trackController && character && game)
        trackController->LayEmptyPieces(character->rolePosZ, RemoveObstaclesDistance * game->NormalizedGameSpeed());
    OnRevive.Raise();
    if (game) game->Revive();
    OnSwitchToRunning.Raise();
    co_await engine::NextFrame{};
    if (character) {
        const bool water = game && game->HitType() == Character::CriticalHitType::FallIntoWater;
        character->isFalling = false;
        character->isJumping = true;
        character->verticalSpeed = character->CalculateJumpVerticalSpeed(water ? 0.0f : 15.0f);
    }
    if (UIScreenController* screens = UIScreenController::Instance())
        if (screens->GetTopScreenName() == "IngameUI")
            if (auto* ingame = dynamic_cast<IngameScreen*>(screens->GetScreenFromCache("IngameUI")))
                ingame->CountDown();
    if (reviveParticle) reviveParticle->gameObject()->SetActive(false);
}
