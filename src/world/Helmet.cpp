#include "world/Helmet.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "foundation/PlayerInfo.h"
#include "progression/TasksManager.h"
#include "run/Character.h"
#include "run/Game.h"
#include "run/GameStats.h"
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
    isActive_ = true;
    OnStartHelmet.Raise();
    stop_ = StopFlag::DONT_STOP;
    if (!Powerup) co_return;

    // Ride.
    while (Powerup->timeLeft > 0 && stop_ == StopFlag::DONT_STOP)
        co_await engine::NextFrame{};

    // End.
    isActive_ = false;
    isInCooldown = true;
    OnEndHelmet.Raise();
    Game* game = Game::Instance();
    const bool water = game && game->HitType() == Character::CriticalHitType::FallIntoWater;
    if (stop_ == StopFlag::DONT_STOP) {
        TasksManager::Instance().PlayerDidThis(TaskTarget::HelmetExpire, 1, -1);
        if (character && (character->isFalling || character->isJumping))
            (water ? OnJumpFromWater : OnJump).Raise();
        else
            OnRun.Raise();
    }

    if (stop_ == StopFlag::STOP) {
        // The crash: the board breaks, the track ahead is cleared and the character hops on.
        (water ? OnJumpFromWater : OnJump).Raise();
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
    OnHardReset.Raise();
    paused_ = false;
    isActive_ = false;
    isInCooldown = false;
    isAllowed = true;
}
