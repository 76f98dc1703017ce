#pragma once
// The run camera's optional wobble of its look direction.

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Math.h"

// Euler-angle wobble read from two curves over WobbleLength seconds after each Wobble().
class CameraWobbleController : public engine::Behaviour {
public:
    float AnimationTime = 1;
    float WobbleIntensity = 1;
    float WobbleLength = 0.5f;
    engine::AnimationCurve WobbleX_AC;
    engine::AnimationCurve WobbleY_AC;

    void Wobble() { AnimationTime = 0; }
    // This frame's wobble angles in degrees; advances by deltaTime.
    engine::Vector3 UpdateWobbleController(float deltaTime);

    void describe(engine::Fields& f) override;
    void Awake() override;
};
