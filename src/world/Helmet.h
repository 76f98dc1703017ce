#pragma once
// The board power-up: while it is ridden a deadly hit breaks the board instead of ending the run.

#include "engine/Event.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "run/ActiveProp.h"
#include "run/ICharacterAttachment.h"

#include <memory>

namespace engine {
class CharacterController;
class ParticleSystem;
class Collider;
class Transform;
} // namespace engine

class Character;
class CharacterModel;
class Coin;
class Game;
class Glow;
class OnTriggerObject;
class TrackController;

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
    // The crash burst given to a runner that has none of its own.
    static constexpr const char* CrashBurstPath = "templates/boards/board_crash";
    // Speed of the coins the board's magnet pulls, scaled by the normalised game speed.
    float pullSpeed = 200;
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
    // Forgets the cached runner parts (the presentation built a new model).
    void InvalidateCache();

    // The board's magnet: pulls a coin in the character's height band.
    void CoinTriggerHit(engine::Collider& collider);
    engine::Routine Pull(engine::Ref<Coin> coin, engine::Ref<Glow> glow);

    // The model's board bone object, shown while the board is ridden.
    engine::GameObject* helmetRoot() const { return helmetRoot_.get(); }

private:
    // Caches the runner's parts; a missing part is logged (the board's logic works without its looks).
    void LazyInitialize();
    void ShowHelmetRoot(bool on);
    void EnableMagnetTrigger(bool on);
    // The runner's crash burst, made from CrashBurstPath when the runner has none.
    engine::ParticleSystem* CrashBurst(Character* character);
    // Puts the coin effect back at its place in the pickup feedback.
    void ReturnCoinEffect();
    // Switches on the equipped board's catalogue abilities.
    void SetupAbility();
    // Switches the abilities off again; the magnet's trigger and mesh only when the coin magnet does not own them.
    void ClearAbilities(bool leaveMagnetToCoinMagnet);
    void HideHelm();

    bool isActive_ = false;
    engine::Ref<engine::GameObject> helm_;
    engine::Ref<Character> character_;
    engine::Ref<CharacterModel> characterModel_;
    engine::Ref<engine::CharacterController> characterController_;
    engine::Ref<OnTriggerObject> coinMagnetCollider_;
    engine::Ref<engine::Transform> coinEFX_;
    engine::Ref<engine::GameObject> helmetRoot_;
    engine::Ref<TrackController> trackController_;
    engine::Ref<Game> game_;
};
