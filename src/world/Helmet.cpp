#include "world/Helmet.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/AudioPlayer.h"
#include "foundation/PlayerInfo.h"
#include "progression/TasksManager.h"
#include "run/Character.h"
#include "run/CharacterModel.h"
#include "run/Game.h"
#include "run/GameStats.h"
#include "world/CoinMagnet.h"
#include "world/HelmetManager.h"
#include "world/TrackController.h"

#include <exception>

Helmet& Helmet::Instance() {
    static Helmet instance;
    return instance;
}

void Helmet::ResetInstance() {
    Helmet& h = Instance();
    h.slowMotionDistance = 90;
    h.WaitForParticlesDelay = 0.14f;
    h.RemoveObstaclesDistance = 250;
    h.isInCooldown = false;
    h.isAllowed = true;
    h.Powerup.reset();
    h.current_.reset();
    h.paused_ = false;
    h.stop_ = StopFlag::DONT_STOP;
    h.isActive_ = false;
    h.useMagnet = false;
    h.useMutiplier = false;
    h.helm_ = nullptr;
}

namespace {
void PlaySound(const char* name) {
    if (AudioPlayer* audio = AudioPlayer::Instance()) audio->PlaySound(name, true);
}

void ShowMagnetMesh(bool on) {
    Character* character = Character::Instance();
    if (!character) return;
    if (CharacterModel* model = character->characterModel.get(); model && model->meshCoinMagnet)
        model->meshCoinMagnet->SetEnabled(on);
}
} // namespace

void Helmet::SetupAbility() {
    const auto* data = HelmetManager::Instance().GetHelmetData(PlayerInfo::Instance().currentHelmet());
    if (!data) return;
    if (data->UseMagent) {
        useMagnet = true;
        // The coin magnet already pulls with its own trigger and mesh.
        if (!CoinMagnet::Instance().IsActive()) {
            PlaySound("bmx_magnet_on");
            ShowMagnetMesh(true);
        }
    }
    if (data->UseMutiplier) {
        useMutiplier = true;
        GameStats::Instance().SetScoreBooster10Activated(true);
    }
}

void Helmet::ClearAbilities(bool leaveMagnetToCoinMagnet) {
    if (useMagnet) {
        useMagnet = false;
        if (!leaveMagnetToCoinMagnet || !CoinMagnet::Instance().IsActive()) ShowMagnetMesh(false);
    }
    if (useMutiplier) {
        useMutiplier = false;
        GameStats::Instance().SetScoreBooster10Activated(false);
    }
}

void Helmet::HideHelm() {
    if (helm_) helm_->SetActive(false);
    helm_ = nullptr;
}

engine::StepRoutine Helmet::Begain() {
    if (!isAllowed || isInCooldown) co_return;
    // Prepare: consume a board, report it and start its timer.
    try {
        PlayerInfo::Instance().UseUpgrade(PropType::helmet);
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("[Helmet] cannot use a board: ") + e.what());
        co_return;
    }
    TasksManager::Instance().PlayerDidThis(TaskTarget::Helmet, 1, -1);
    Powerup = GameStats::Instance().RegisterPowerup(PropType::helmet);
    paused_ = false;
    Character* character = Character::Instance();
    if (character && character->isStumbling) character->StopStumble();
    // End and HardReset already cleared the abilities of the last ride.
    isActive_ = true;
    helm_ = nullptr;
    if (character && character->characterModel) helm_ = character->characterModel->ShowHelmetModel();
    OnSwitchToHelmet.Raise(helm_);
    OnStartHelmet.Raise();
    SetupAbility();
    stop_ = StopFlag::DONT_STOP;
    if (!Powerup) co_return;

    // Ride.
    while (Powerup->timeLeft > 0 && stop_ == StopFlag::DONT_STOP)
        co_await engine::NextFrame{};

    // End.
    isActive_ = false;
    isInCooldown = true;
    ClearAbilities(true);
    OnEndHelmet.Raise();
    Game* game = Game::Instance();
    const bool water = game && game->HitType() == Character::CriticalHitType::FallIntoWater;
    if (stop_ == StopFlag::DONT_STOP) {
        TasksManager::Instance().PlayerDidThis(TaskTarget::HelmetExpire, 1, -1);
        PlaySound("fenwa_Kq_powerDown");
        if (character && (character->isFalling || character->isJumping))
            (water ? OnJumpFromWater : OnJump).Raise();
        else
            OnRun.Raise();
        HideHelm();
    }

    if (stop_ == StopFlag::STOP) {
        // The crash: the board breaks, the track ahead is cleared and the character hops on.
        if (character && character->helmetCrashParticleSystem) {
            character->helmetCrashParticleSystem->gameObject()->SetActive(true);
            character->helmetCrashParticleSystem->Play();
        }
        PlaySound("fenwa_Kq_H_crash");
        (water ? OnJumpFromWater : OnJump).Raise();
        HideHelm();
        float waited = 0;
        while (waited < WaitForParticlesDelay) {
            co_await engine::NextFrame{};
            waited += engine::Time::deltaTime();
        }
        const float normalized = game ? game->NormalizedGameSpeed() : 1;
        character = Character::Instance();
        if (TrackController* track = TrackController::Instance(); track && character)
            track->LayEmptyPieces(character->rolePosZ, RemoveObstaclesDistance * normalized);
        if (character && !character->isJumping) {
            character->inAirJump = false;
            character->isFalling = false;
            character->isJumping = true;
            character->verticalSpeed = character->CalculateJumpVerticalSpeed(10);
        }
        float distance = slowMotionDistance * normalized;
        while (distance > 0) {
            co_await engine::NextFrame{};
            distance -= (game ? game->currentLevelSpeed : 0) * engine::Time::deltaTime();
            if (!game) break;
        }
        if (character && character->helmetCrashParticleSystem)
            character->helmetCrashParticleSystem->gameObject()->SetActive(false);
        co_return;
    }
    paused_ = false;
    isActive_ = false;
    isAllowed = true;
    OnHardReset.Raise();
}

void Helmet::Pause() {
    paused_ = true;
}

void Helmet::Reset() {
    paused_ = false;
}

void Helmet::Resume() {
    paused_ = false;
}

void Helmet::HardReset() {
    ClearAbilities(false);
    OnHardReset.Raise();
    paused_ = false;
    isActive_ = false;
    isInCooldown = false;
    isAllowed = true;
}
