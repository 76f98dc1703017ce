/*
 * Produces a random camera offset per frame that fades to zero after Shake.
 */
#include "run/CameraShakeController.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "run/DesignerValues.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(CameraShakeController);

void CameraShakeController::describe(engine::Fields& f) {
    f("ShakeIntensity", ShakeIntensity)("ShakeLength", ShakeLength);
}

void CameraShakeController::Awake() {
    EnsurePositive(ShakeLength, 0.01f, "CameraShakeController.ShakeLength", gameObject());
}

void CameraShakeController::Shake() {
    AnimationTime = 0;
    diff = engine::Vector3::zero();
}

// diff is a running sum, so the offset wanders instead of being drawn afresh. The first call after
// Shake has full weight; with ShakeLength 0.5 and deltaTime 0.1 the next has 0.8.
engine::Vector3 CameraShakeController::UpdateShakeController(float deltaTime) {
    diff += engine::Random::insideUnitSphere() * ShakeIntensity;
    const engine::Vector3 result = diff * (1 - AnimationTime) * deltaTime;
    AnimationTime = std::min(AnimationTime + deltaTime / ShakeLength, 1.0f);
    return result;
}
