#pragma once
// The coin-magnet power-up: coins that enter a large volume around the runner fly to the magnet in its hand
// while the timer lasts.

#include "engine/Object.h"
#include "engine/Routine.h"
#include "run/ActiveProp.h"
#include "run/ICharacterAttachment.h"

#include <memory>

namespace engine {
class CharacterController;
class Collider;
class Transform;
} // namespace engine
namespace Framework::AnimationProxy {
class AnimatorAdapter;
}
class Character;
class CharacterModel;
class CharacterRendering;
class Coin;
class Game;
class Glow;
class OnTriggerObject;

// A plain single instance made on first use; started by the attachment collection.
class CoinMagnet : public ICharacterAttachment {
public:
    static CoinMagnet& Instance();
    // Tests: back to the state of a new instance.
    static void ResetInstance();

    // Units per second at normal game speed.
    float pullSpeed = 200;
    std::shared_ptr<ActiveProp> Powerup;
    engine::Ref<Character> character;
    engine::Ref<Framework::AnimationProxy::AnimatorAdapter> characterAnimation;
    engine::Ref<engine::CharacterController> characterController;
    engine::Ref<CharacterModel> characterModel;
    engine::Ref<CharacterRendering> characterRendering;
    engine::Ref<engine::Transform> coinEFX;
    engine::Ref<OnTriggerObject> coinMagnetCollider;
    engine::Ref<Game> game;

    bool IsActive() const { return isActive_; }
    // Forgets the cached character-side objects (the character model was replaced).
    void InvalidateCache();
    // A collider entered the magnet volume: a coin in the runner's height band is pulled in once.
    void CoinTriggerHit(engine::Collider& collider);

    // Seconds a pull over distance takes at pullSpeed x the normalised game speed; a speed that is not above 0
    // (the run not moving, or no speed table) pulls at normal speed, and a pull speed not above 0 collects at once.
    static float PullDuration(float distance, float pullSpeed, float normalizedGameSpeed);
    // 0 below ground, 1 from the ground up to jetpack height (70), 2 in jetpack flight.
    static int HeightBand(float y);

    bool ShouldPauseInFlypack() const override { return false; }
    engine::StepRoutine Begain() override;
    void Pause() override;
    void Reset() override { paused_ = false; }
    void Resume() override;

private:
    void LookUp();
    void SetUp();
    void End();
    void SetMagnetMeshVisible(bool visible);
    engine::Collider* MagnetCollider() const;
    engine::Routine Pull(engine::Ref<Coin> coin, engine::Ref<Glow> glow);
    bool isActive_ = false;
};
