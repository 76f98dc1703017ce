#pragma once
// The run camera's decaying shake.

#include "engine/Component.h"
#include "engine/Math.h"

// Accumulates a random offset that fades out over ShakeLength seconds after each Shake().
class CameraShakeController : public engine::Behaviour {
public:
    float AnimationTime = 1;
    float ShakeIntensity = 1;
    float ShakeLength = 0.5f;
    engine::Vector3 diff;

    // Restarts the shake from zero offset.
    void Shake();
    // This frame's offset (zero at rest); advances the shake by deltaTime.
    engine::Vector3 UpdateShakeController(float deltaTime);

    void describe(engine::Fields& f) override;
    void Awake() override;
};
