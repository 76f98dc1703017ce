#pragma once
// A crocodile that swims at the runner and snaps once when it is close.

#include "engine/Object.h"
#include "world/MovingO.h"

#include <memory>
#include <string>

namespace engine {
class Animation;
class AudioClip;
} // namespace engine

// The attack plays over the swim once per activation, when the runner is closer than trigger.
class MovingOCrocodile : public MovingO {
public:
    float trigger = 0;
    engine::Ref<engine::Animation> anim;
    std::string runClip;
    std::string attackClip;
    // The only part the attack animates.
    engine::Ref<engine::Transform> neck;
    std::shared_ptr<engine::AudioClip> audioClip;
    bool firstPlayAttackClip = false;
    float temp = 0;

    float Distance() const override { return ownZ() - RunnerZ(); }
    float Speed() override { return speed; }

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnActivate() override;
    void OnDeactivate() override;

protected:
    void Step() override;
};
