#pragma once
// Carries an effect along with a moving target; only the sideways motion lags behind.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Transform.h"

// Starts switched off (the effect rig switches it on); each late update eases its x toward the target's and takes
// the target's height and depth as they are.
class ParticleFollow : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> Target;
    // Smoothing time of the sideways catch-up, seconds.
    float TweenTime = 0;
    float tweenVelocity = 0;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    // One step of the follow over dt seconds.
    void Follow(float dt);
};
