#pragma once
// Camera configurations: one follow set-up, the presets the run blends between, and the tunnel-stair settings.

#include "engine/Curve.h"
#include "engine/Math.h"

namespace engine {
class Fields;
}

// Where the camera sits relative to the followed point, where it looks, its field of view and sideways limits.
class CameraConfig {
public:
    engine::Vector3 PositionOffset;
    engine::Vector3 LookAtOffset;
    // Before the aspect correction: the camera uses cameraFOV / 0.45.
    float cameraFOV = 0;
    // x: limit for negative followed x (a negative number); y: limit for positive x.
    engine::Vector2 CameraClamp;

    void ApplyNewConfig(const CameraConfig& other) { *this = other; }
    // Field by field a + (b - a) * t, t not clamped.
    void Lerp(const CameraConfig& a, const CameraConfig& b, float t);

    void describe(engine::Fields& f);
};

// The run camera's presets, filled by the scene.
class CameraFollowPlayerConfig {
public:
    CameraConfig BoundConfig;
    CameraConfig FlyingConfig;
    CameraConfig NormalConfig;
    CameraConfig OverdriveConfig;
    CameraConfig SpringConfig;
    CameraConfig TunnelCenterConfig;
    CameraConfig WallConfig;

    static CameraFollowPlayerConfig GetNewCameraFollowPlayerConfig() { return {}; }
    // Copies the normal, flying, spring, tunnel-centre and overdrive presets (not the bound and wall ones).
    void ApplyNewConfig(const CameraFollowPlayerConfig& other);

    void describe(engine::Fields& f);
};

// Descent into and climb out of covered stair sections: height-offset curves over 0..1 and the mid configs.
class RailvaneCameraSettings {
public:
    engine::AnimationCurve AscendLookAtYoffsetAC;
    engine::AnimationCurve AscendPositionYoffsetAC;
    engine::AnimationCurve DescendLookAtYoffsetAC;
    engine::AnimationCurve DescendPositionYoffsetAC;
    CameraConfig RailvaneDownCenterCameraConfig;
    CameraConfig RailvaneUpCenterCameraConfig;

    void describe(engine::Fields& f);
};
