#pragma once
// The effect rig that rides with the runner: jet flames in three phases, speed-up streaks, the burst at the feet
// when a jump turns into a roll, and the weather that travels with the camera (snow, stars).

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <array>

namespace engine {
class GameObject;
class ParticleSystem;
class Transform;
} // namespace engine

class Character;
class CharacterModel;
class Game;

// Made from a template by the presentation for each built model.
class CharacterRenderingEffects : public engine::Behaviour {
public:
    // The device classes the snow is chosen by (as the device information numbers them).
    enum class DeviceClass { Low = 0, Medium = 1, High = 2 };

    // ---- designer fields ----
    engine::Ref<engine::GameObject> flypackParticles;
    // Flame phases and the objects carrying the streaks and the burst; the rig makes each follow its target
    // (the jetpack's flame point, the model, the foot) while its follower is on.
    engine::Ref<engine::GameObject> flypackParticleStart, flypackParticleIng, flypackParticleEnd;
    engine::Ref<engine::GameObject> speedup;
    engine::Ref<engine::GameObject> speedupFollow;
    engine::Ref<engine::ParticleSystem> jumpRoolPs;
    engine::Ref<engine::GameObject> jumpRollFollow;
    bool _showSnow = false;
    engine::Ref<engine::ParticleSystem> _snow, _snowLow;
    bool _showStars = false;
    engine::Ref<engine::Transform> _stars;
    float _zOffset = 120;

    // ---- state ----
    engine::Ref<Character> _character;
    engine::Ref<engine::ParticleSystem> _currentSnow;
    engine::Ref<Game> _game;
    float _originalEmissionRate = 0;
    bool _snowActive = false;
    engine::Vector3 _snowOriginalPosition;
    engine::Ref<engine::Transform> _snowTransform;
    engine::Vector3 _starsOriginalPosition;

    engine::GameObject* FlypackParticles() const { return flypackParticles.get(); }

    void describe(engine::Fields& f) override;
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    // Chooses the snow system for a device class (done once when the rig is made).
    void ChooseSnow(DeviceClass device);
    void Initialize(CharacterModel* characterModel);
    void SetStartParticlesActive();
    void SetIngParticlesActive();
    void SetEndParticlesActive();
    void SetSpeedupActive();
    void SetSpeedupDeactive();
    void SetJumpRool();
    void ActivateSnow();
    void DeactivateSnow();

    // The follower of each carried effect: on or off, and what it follows.
    struct Follow {
        engine::Ref<engine::GameObject> effect;
        engine::Ref<engine::Transform> target;
        bool enabled = false;
    };
    enum FollowSlot { FlameStart, FlameIng, FlameEnd, Streaks, Burst, FollowCount };
    const Follow& follower(FollowSlot s) const { return follows_[s]; }

private:
    static DeviceClass deviceClass();
    void flamePhase(int phase);
    std::array<Follow, FollowCount> follows_;
    engine::Subscriptions subscriptions_;
    bool snowChosen_ = false;
};
