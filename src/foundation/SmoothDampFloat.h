#pragma once
// A float that follows its target with the engine's critically damped smoothing step.

class SmoothDampFloat {
public:
    SmoothDampFloat(float value = 0.0f, float smoothTime = 0.1f);

    float SmoothTime() const { return smoothTime; }
    void SetSmoothTime(float v) { smoothTime = v; }
    float Target() const { return target; }
    void SetTarget(float v) { target = v; }
    float Value() const { return value; }
    void SetValue(float v) { value = v; }

    // One step over the frame's scaled time (the owner calls it once per frame).
    void Update();
    // One step over dt seconds; a NaN result leaves the value as it was.
    void Update(float dt);

    float smoothTime;
    float target;
    float value;
    float valueSpeed = 0.0f;
};
