/*
 * Blends, copies and lists the camera's presets. Lerp writes the mix of two configurations into
 * the object it is called on, ApplyNewConfig copies a chosen set of presets, and the describe
 * methods pair each field with a text key.
 */
#include "run/CameraConfig.h"

#include "engine/Fields.h"

// Each field is computed from the same field of a and b alone, so the target may itself be a or b.
// With cameraFOV 20 and 30, t = 1.5 gives 35.
void CameraConfig::Lerp(const CameraConfig& a, const CameraConfig& b, float t) {
    PositionOffset = engine::Vector3::LerpUnclamped(a.PositionOffset, b.PositionOffset, t);
    LookAtOffset = engine::Vector3::LerpUnclamped(a.LookAtOffset, b.LookAtOffset, t);
    cameraFOV = a.cameraFOV + (b.cameraFOV - a.cameraFOV) * t;
    CameraClamp = a.CameraClamp + (b.CameraClamp - a.CameraClamp) * t;
}

void CameraConfig::describe(engine::Fields& f) {
    f("PositionOffset", PositionOffset)("LookAtOffset", LookAtOffset)("cameraFOV", cameraFOV);
    f("CameraClamp", CameraClamp);
}

// The copy is by hand: a preset added to the class is not copied until it gets its own line here.
void CameraFollowPlayerConfig::ApplyNewConfig(const CameraFollowPlayerConfig& other) {
    NormalConfig.ApplyNewConfig(other.NormalConfig);
    FlyingConfig.ApplyNewConfig(other.FlyingConfig);
    SpringConfig.ApplyNewConfig(other.SpringConfig);
    TunnelCenterConfig.ApplyNewConfig(other.TunnelCenterConfig);
    OverdriveConfig.ApplyNewConfig(other.OverdriveConfig);
}

void CameraFollowPlayerConfig::describe(engine::Fields& f) {
    f("BoundConfig", BoundConfig)("FlyingConfig", FlyingConfig)("NormalConfig", NormalConfig);
    f("OverdriveConfig", OverdriveConfig)("SpringConfig", SpringConfig)("TunnelCenterConfig", TunnelCenterConfig);
    f("WallConfig", WallConfig);
}

void RailvaneCameraSettings::describe(engine::Fields& f) {
    f("AscendLookAtYoffsetAC", AscendLookAtYoffsetAC)("AscendPositionYoffsetAC", AscendPositionYoffsetAC);
    f("DescendLookAtYoffsetAC", DescendLookAtYoffsetAC)("DescendPositionYoffsetAC", DescendPositionYoffsetAC);
    f("RailvaneDownCenterCameraConfig", RailvaneDownCenterCameraConfig);
    f("RailvaneUpCenterCameraConfig", RailvaneUpCenterCameraConfig);
}
