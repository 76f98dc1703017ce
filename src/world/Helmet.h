#pragma once
// The board power-up: while it is ridden a deadly hit breaks the board instead of ending the run.

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "run/ActiveProp.h"
#include "run/ICharacterAttachment.h"

#include <memory>

// A plain single instance made on first use; started by the attachment collection.
class Helmet : public ICharacterAttachment {
public:
    static Helmet& Instance();
    // Tests: forget the instance.
    static void ResetInstance();

    float slowMotionDistance = 90;
    // Seconds between the crash burst and the obstacle clearing; also part of the cool-down.
    float WaitForParticlesDelay = 0.14f;
    float RemoveObstaclesDistance = 250;
    // The board has ended and may not start again until HardReset.
    bool isInCooldown = false;
    // Starting is allowed (the tutorial switches it).
    bool isAllowed = true;
    // The ridden board pulls coins with its own magnet (the coin magnet then leaves its trigger and mesh alone).
    bool useMagnet = false;
    // The ridden board switched on the x10 score booster.
    bool useMutiplier = false;
    std::shared_ptr<ActiveProp> Powerup;

    engine::Event<> OnStartHelmet;
    engine::Event<> OnEndHelmet;
    engine::Event<> OnHardReset;
    engine::Event<> OnJump;
    engine::Event<> OnJumpFromWater;
    engine::Event<> OnRun;
    engine::Event<engine::GameObject*> OnSwitchToHelmet;

    bool IsActive() const { return isActive_; }
    bool UseMagent() const { return useMagnet; }

    bool ShouldPauseInFlypack() const override { return true; }
    engine::StepRoutine Begain() override;
    void Pause() override;
    void Reset() override;
    void Resume() override;
    // Ends the board completely (end of the cool-down, menu stage).
    void HardReset();

private:
    // Switches on the equipped board's catalogue abilities.
    void SetupAbility();
    // Switches the abilities off again; the magnet's trigger and mesh only when the coin magnet does not own them.
    void ClearAbilities(bool leaveMagnetToCoinMagnet);
    void HideHelm();

    bool isActive_ = false;
    engine::GameObject* helm_ = nullptr;
};
