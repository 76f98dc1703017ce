#pragma once
// A 3-vector that follows its target, each axis with the engine's critically damped smoothing step.

#include "engine/Math.h"

class SmoothDampVector3 {
public:
    SmoothDampVector3(engine::Vector3 value = {}, float smoothTime = 0.1f);

    float SmoothTime() const { return smoothTime; }
    void SetSmoothTime(float v) { smoothTime = v; }
    engine::Vector3 Target() const { return target; }
    void SetTarget(engine::Vector3 v) { target = v; }
    engine::Vector3 Value() const { return value; }
    void SetValue(engine::Vector3 v) { value = v; }
    engine::Vector3 Velocity() const { return velocity; }
    void SetVelocity(engine::Vector3 v) { velocity = v; }

    // One step over the frame's scaled time.
    void Update();
    // One step over dt seconds; an axis whose result is NaN keeps its value.
    void Update(float dt);

    float smoothTime;
    engine::Vector3 target;
    engine::Vector3 value;
    engine::Vector3 velocity;
};
