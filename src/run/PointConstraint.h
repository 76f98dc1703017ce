#pragma once
// Keeps a marker on the ground under an actor of the menu stage.

#include "engine/Component.h"
#include "engine/Object.h"

// Placed after every per-frame step at the master's position with height 0.
class PointConstraint : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> master;
    engine::Ref<engine::Transform> transformCached;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void LateUpdate() override;
};
