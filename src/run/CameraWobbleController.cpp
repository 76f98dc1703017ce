/*
 * Plays two curves once after Wobble as a turn of the view.
 */
#include "run/CameraWobbleController.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "run/DesignerValues.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(CameraWobbleController);

void CameraWobbleController::describe(engine::Fields& f) {
    f("WobbleIntensity", WobbleIntensity)("WobbleLength", WobbleLength)("WobbleX_AC", WobbleX_AC);
    f("WobbleY_AC", WobbleY_AC);
}

void CameraWobbleController::Awake() {
    EnsurePositive(WobbleLength, 0.01f, "CameraWobbleController.WobbleLength", gameObject());
}

// The curves are read before time advances, so the first call samples them at 0. Time stops at 1,
// and from then on their end values are returned.
engine::Vector3 CameraWobbleController::UpdateWobbleController(float deltaTime) {
    const float t = AnimationTime;
    const engine::Vector3 result{-WobbleX_AC.Evaluate(t) * WobbleIntensity, WobbleY_AC.Evaluate(t) * WobbleIntensity,
                                 0};
    AnimationTime = std::min(t + deltaTime / WobbleLength, 1.0f);
    return result;
}
