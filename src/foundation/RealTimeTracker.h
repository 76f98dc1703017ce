#pragma once
// A frame delta and a clock in real time, unaffected by the game's time scale.

#include "engine/Component.h"

class RealTimeTracker : public engine::Behaviour {
public:
    // The last frame's real duration, at most 1 second; makes the tracker on first use.
    static float deltaTime();
    // Real time since application start as of the last frame.
    static float time();

    void Update() override;

    float mRealDelta = 0;
    float mRealTime = 0;

private:
    static RealTimeTracker* mInst();
};
