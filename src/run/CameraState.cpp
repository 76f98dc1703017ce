/*
 * Copies a pose out of a camera or transform and writes it back.
 */
#include "run/CameraState.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "engine/render/Camera.h"

#include <cmath>

CameraState::CameraState(const engine::Camera* camera) {
    // Without a camera the member defaults stand.
    if (!camera) return;
    Position = camera->transform()->position();
    Rotation = camera->transform()->rotation();
    FieldOfView = camera->fieldOfView;
}

CameraState::CameraState(const engine::Transform* transform) {
    if (!transform) return;
    Position = transform->position();
    Rotation = transform->rotation();
}

// Either pointer may be null, as pose and field of view are applied independently. A camera at
// 60.005 with 60 stored is left alone.
void CameraState::ApplyToCamera(engine::Camera* camera, engine::Transform* cameraTransform, bool) const {
    if (cameraTransform) cameraTransform->SetPositionAndRotation(Position, Rotation);
    if (camera && std::fabs(camera->fieldOfView - FieldOfView) > 0.01f) camera->fieldOfView = FieldOfView;
}

void CameraState::ApplyToObject(engine::Transform* transform) const {
    if (transform) transform->SetPositionAndRotation(Position, Rotation);
}
