#pragma once
// The run camera: follows the runner behind and above, blends between follow presets in mode changes, adds shake
// and wobble, and holds the menu pose.

#include "engine/Component.h"
#include "engine/Curve.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "run/CameraConfig.h"
#include "run/CameraFollowMode.h"
#include "run/CameraState.h"

namespace engine {
class Animation;
class Camera;
class Transform;
} // namespace engine

class CameraShakeController;
class CameraWobbleController;

// The run camera component; the current run state places it once per frame through UpdatePosition.
class CharacterCamera : public engine::Behaviour {
public:
    // The cached scene instance, or the first one found; null when the scenes hold none.
    static CharacterCamera* Instance();

    // --- fields, in declaration order ---
    engine::Ref<engine::Animation> _anim;
    engine::Ref<engine::Camera> _camera;
    engine::Ref<::CameraShakeController> CameraShakeController;
    engine::Ref<::CameraWobbleController> CameraWobbleController;
    engine::Ref<engine::Transform> m_CameraTransform;
    static constexpr float ReferenceAspect = 0.45f;
    CameraConfig CurrentCameraConfig;
    CameraState CurrentCameraState;
    CameraFollowMode CurrentFollowMode = CameraFollowMode::Normal;
    CameraConfig StartCameraConfig;
    CameraConfig EndCameraConfig;
    CameraFollowPlayerConfig currentCameraFollowPlayerConfig;
    float currentSpringProgress = 0;
    float CurrentTransitionProgress = 0;
    float currentTunnelProgress = 0;
    float InternalRailvaneEnterCameraProgress = 0;
    float InternalRailvaneExitCameraProgress = 0;
    float MaxCameraHeight = -1;
    float previousCharacterPosX = 0;
    float previousCharacterPosY = 0;
    bool SmoothCameraHorizontalMovement = true;
    float StartPostionY = 0;
    engine::AnimationCurve RailvaneEnterStairCameraBlending;
    engine::AnimationCurve RailvaneExitStairCameraBlending;
    engine::AnimationCurve RailvanePostStairCameraBlending;
    engine::AnimationCurve RailvaneCameraSpringBlending;
    engine::AnimationCurve RailvaneSpringDownCameraBlending;
    engine::AnimationCurve RailvaneSpringUpCameraBlending;
    RailvaneCameraSettings RailvaneStairCameraSettings;
    CameraState topMenuCameraState;
    CameraState topMenuCameraParentState;
    float TransitionTime = 0;
    engine::AnimationCurve TunnelCameraBlending;
    float XFactor = 0.05f;
    float YFactor = 0.1f;
    float FOVBlendSpeed = 0;
    float valueSpeedX = 0;
    float valueSpeedY = 0;

    // --- properties ---
    engine::Animation* Animation() const;
    engine::Camera* Camera() const;
    CameraFollowPlayerConfig& CurrentCameraFollowPlayerConfig() { return currentCameraFollowPlayerConfig; }
    float CurrentSpringProgress() const { return currentSpringProgress; }
    void SetCurrentSpringProgress(float v) { currentSpringProgress = v; }
    float CurrentTunnelProgress() const { return currentTunnelProgress; }
    void SetCurrentTunnelProgress(float v) { currentTunnelProgress = v; }
    float RailvaneEnterCameraProgress() const { return InternalRailvaneEnterCameraProgress; }
    void SetRailvaneEnterCameraProgress(float v) { InternalRailvaneEnterCameraProgress = v; }
    float RailvaneExitCameraProgress() const { return InternalRailvaneExitCameraProgress; }
    void SetRailvaneExitCameraProgress(float v) { InternalRailvaneExitCameraProgress = v; }

    // --- operations ---
    // Advances the mode's blend, computes the pose that follows position and applies it.
    void UpdatePosition(engine::Vector3 position, engine::Quaternion rotation, float deltaTime,
                        bool allowHeightBlending);
    // Mode Normal, then ResetCamera(position, rotation, false).
    void StartRun(engine::Vector3 position, engine::Quaternion rotation);
    // Snaps to the normal follow of position; with resetPos the camera is placed at once.
    void ResetCamera(engine::Vector3 position, engine::Quaternion rotation, bool resetPos);
    // Starts a blend towards the mode's preset over transitionTime seconds (progress-driven modes ignore it).
    void SetCameraTransition(CameraFollowMode mode, float transitionTime);
    void SetCameraToTunnleTransition();
    void SetCameraToTopMenu();
    void SetCameraToNormal();
    // Lifts the height limit.
    void Revive() { MaxCameraHeight = -1; }
    void SetMaxCameraHeight(float h) { MaxCameraHeight = h; }
    void SetStartPositionY(float y) { StartPostionY = y; }

    // --- component ---
    void describe(engine::Fields& f) override;
    void Awake() override;

private:
    void NormalFollow(engine::Vector3 position, engine::Quaternion rotation, float fov, float deltaTime,
                      bool allowHeightBlending);
    void TimedTransitionStep(float deltaTime);
    void TunnelStep();
    void DescentStep();
    void ClimbStep();
};
