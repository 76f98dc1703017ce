#pragma once
// Keeps a scene object level with the runner along the run.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

namespace engine {
class Transform;
}

// Off in the menu, on during a run; switched off it returns to where it was created.
class FollowZ : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    float zOffset = 0;
    float translationTime = 0;
    engine::Ref<engine::Transform> mTrans;
    engine::Vector3 initPos;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
};
