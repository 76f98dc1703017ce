#pragma once
// Makes a model blink: a closed-eyes mesh shown for a moment at random intervals.

#include "engine/Component.h"
#include "engine/Object.h"

#include <memory>

namespace engine {
class Material;
class Renderer;
} // namespace engine

// Driven by AvatarAnimations; all times are game time in seconds.
class AvatarEyeAnimation : public engine::Behaviour {
public:
    bool animating = false;
    engine::Ref<engine::Renderer> closedEyes;
    float blinkTime = 0.1f;
    float blinkWaitTimeMax = 5.7f;
    float blinkWaitTimeMin = 0.6f;
    float waitForBlinkEndTime = 0;
    float blinkEndTime = 0;

    void describe(engine::Fields& f) override;
    void Update() override;

    void StartAnimatingEyes();
    void StopAnimatingEyes();
    void ForceBlink();
    // Gives the eyelids another material (an outfit with other eyelids).
    void ChangeMat(std::shared_ptr<engine::Material> material);
    bool IsAnimating() const { return animating; }

private:
    void scheduleNext(float now);
    void showLids(bool on);
};
