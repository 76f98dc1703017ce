#pragma once
// An animal that waits at its place and runs at the runner once it comes near.

#include "engine/Object.h"
#include "world/MovingO.h"

#include <string>

namespace engine {
class Animation;
}

// Starts running when the runner comes within originLPosZForChild / speed units.
class MovingAnimal : public MovingO {
public:
    engine::Ref<engine::Animation> anim;
    std::string runClip;
    // The body's local z at creation.
    float originLPosZForChild = 0;
    bool moveFirstUpdate = false;

    float Distance() const override { return ownZ() - RunnerZ(); }
    float Speed() override { return speed; }

    void describe(engine::Fields& f) override;
    void Awake() override;
    void OnActivate() override;
    void OnDeactivate() override;

protected:
    void Step() override;
};
