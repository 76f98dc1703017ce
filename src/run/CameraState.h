#pragma once
// A camera pose: position, rotation and field of view.

#include "engine/Math.h"

namespace engine {
class Camera;
class Transform;
} // namespace engine

// A pose taken from a camera or a transform and applied back to one.
class CameraState {
public:
    engine::Vector3 Position;
    engine::Quaternion Rotation;
    float FieldOfView = 60;

    CameraState() = default;
    // World position, rotation and field of view of the camera (zero, identity, 60 without one).
    explicit CameraState(const engine::Camera* camera);
    // World position and rotation of the transform, field of view 60 (zero, identity without one).
    explicit CameraState(const engine::Transform* transform);

    // Places the transform; the camera's field of view changes only when it differs by more than 0.01.
    // isIpad has no effect.
    void ApplyToCamera(engine::Camera* camera, engine::Transform* cameraTransform, bool isIpad = false) const;
    void ApplyToObject(engine::Transform* transform) const;
};
