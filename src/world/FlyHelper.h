#pragma once
// Flies a reward icon along a curve into a target, ends with a burst and a sound, then calls back; timed by real
// time so it runs while the game is paused.

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <functional>

namespace engine {
class Fields;
class ParticleSystem;
class Transform;
} // namespace engine

// Used by the free-reward popup: Selecte chooses the particle systems of the flight, Flying runs it.
class FlyHelper : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> item;
    engine::Ref<engine::Transform> start;
    engine::Ref<engine::Transform> end;
    // Vertical progress over the horizontal progress, and the icon's scale.
    engine::AnimationCurve curveY;
    engine::AnimationCurve curveScale;
    engine::Ref<engine::ParticleSystem> currentFlyPs;
    engine::Ref<engine::ParticleSystem> currentBoomPs;
    float duration = 0.6f;

    void Selecte(engine::ParticleSystem* flyPs, engine::ParticleSystem* boomPs);
    void Flying(float duration, std::function<void()> action);

    void describe(engine::Fields& f) override;

private:
    engine::Routine Flight(std::function<void()> action);
};
