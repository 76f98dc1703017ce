#pragma once
// Scales the run clip's speed with the game speed when the run clip's event first fires.

#include "engine/Component.h"
#include "engine/anim/AnimationEvent.h"

// On a model with the run clip; receives that clip's "SetAnimationSpeedEvent".
class RunnerAnimation : public engine::Behaviour, public engine::IAnimationEventReceiver {
public:
    // Shared by every instance for the whole application run: only the first event changes a speed.
    static inline bool addedListeners = false;
    float AnimationSpeedUpFactor = 0.5f;

    void describe(engine::Fields& f) override;
    void OnAnimationEvent(const engine::AnimationEvent& e) override;
    void SetAnimationSpeedEvent(const engine::AnimationEvent& animEvent);
};
