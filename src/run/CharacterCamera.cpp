/*
 * Places the run camera from the runner's position. UpdatePosition dispatches on
 * CurrentFollowMode: a blend first updates CurrentCameraConfig from the start and end configs,
 * then NormalFollow turns it into CurrentCameraState, which is applied to the camera last. Timed
 * blends advance by themselves, while spring, tunnel and stair blends read progress values set
 * through the setters. SetCameraTransition and SetCameraToTunnleTransition only prepare the
 * configs and the mode, so the picture changes with the next update; ResetCamera and
 * SetCameraToTopMenu apply a pose themselves.
 */
#include "run/CharacterCamera.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/anim/Animation.h"
#include "engine/render/Camera.h"
#include "run/CameraShakeController.h"
#include "run/CameraWobbleController.h"

#include <algorithm>
#include <cmath>

ENGINE_REGISTER_COMPONENT(CharacterCamera);

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

CharacterCamera* CharacterCamera::Instance() {
    static engine::Ref<CharacterCamera> instance;
    // Tested before the cached reference, so that a call made without a world gets null. A search
    // that finds nothing is not remembered: the next call searches again.
    if (!engine::World::exists()) return nullptr;
    if (!instance) instance.reset(engine::FindObjectOfType<CharacterCamera>(true));
    return instance.get();
}

engine::Animation* CharacterCamera::Animation() const {
    return _anim.get();
}
engine::Camera* CharacterCamera::Camera() const {
    return _camera.get();
}

// The keys are strings, so renaming a member does not rename its key. Progress values, start and
// end configs and menu poses are left out because they are runtime state.
void CharacterCamera::describe(engine::Fields& f) {
    f("CameraShakeController", CameraShakeController)("CameraWobbleController", CameraWobbleController);
    f("currentCameraFollowPlayerConfig", currentCameraFollowPlayerConfig);
    f("SmoothCameraHorizontalMovement", SmoothCameraHorizontalMovement);
    f("RailvaneEnterStairCameraBlending", RailvaneEnterStairCameraBlending);
    f("RailvaneExitStairCameraBlending", RailvaneExitStairCameraBlending);
    f("RailvanePostStairCameraBlending", RailvanePostStairCameraBlending);
    f("RailvaneCameraSpringBlending", RailvaneCameraSpringBlending);
    f("RailvaneSpringDownCameraBlending", RailvaneSpringDownCameraBlending);
    f("RailvaneSpringUpCameraBlending", RailvaneSpringUpCameraBlending);
    f("RailvaneStairCameraSettings", RailvaneStairCameraSettings)("TunnelCameraBlending", TunnelCameraBlending);
    f("XFactor", XFactor)("YFactor", YFactor)("FOVBlendSpeed", FOVBlendSpeed);
}

void CharacterCamera::Awake() {
    _camera = GetComponent<engine::Camera>();
    m_CameraTransform = transform();
    engine::Transform* parent = transform()->parent();
    _anim = parent ? parent->GetComponent<engine::Animation>() : nullptr;
    // A controller that is already set is kept. The leading :: is needed because the member of the
    // same name hides the class here.
    if (!CameraShakeController) CameraShakeController = GetComponent<::CameraShakeController>();
    if (!CameraWobbleController) CameraWobbleController = GetComponent<::CameraWobbleController>();
    CurrentCameraConfig = CameraConfig{};
    StartCameraConfig = CameraConfig{};
    EndCameraConfig = CameraConfig{};
    // The pose at this moment becomes the menu pose that SetCameraToTopMenu restores, so the
    // camera must not be moved before Awake. The parent's pose is kept as well, since its
    // animation can move it.
    topMenuCameraState = _camera ? CameraState(_camera.get()) : CameraState(transform());
    topMenuCameraParentState = CameraState(parent);
}

// ---------------------------------------------------------------- per frame

void CharacterCamera::UpdatePosition(Vector3 position, Quaternion rotation, float deltaTime, bool allowHeightBlending) {
    // Captures by reference, so the field of view is read when follow() runs, after the step has
    // blended the config. Calling it before the step would show the previous frame's blend.
    auto follow = [&] {
        NormalFollow(position, rotation, CurrentCameraConfig.cameraFOV, deltaTime, allowHeightBlending);
    };
    switch (CurrentFollowMode) {
    case CameraFollowMode::TunnelTransition:
        TunnelStep();
        follow();
        break;
    case CameraFollowMode::Normal:
    case CameraFollowMode::Flying:
        follow();
        break;
    case CameraFollowMode::FlyUp:
    case CameraFollowMode::FlyDown:
    case CameraFollowMode::SpeedUp:
    case CameraFollowMode::SpeedDown:
    case CameraFollowMode::WallUp:
    case CameraFollowMode::WallDown:
        TimedTransitionStep(deltaTime);
        follow();
        break;
    case CameraFollowMode::StairDown:
    case CameraFollowMode::TransitionDown:
        DescentStep();
        follow();
        break;
    case CameraFollowMode::StairUp:
    case CameraFollowMode::TransitionUp:
        ClimbStep();
        follow();
        break;
    // Only the height is treated specially: it rises from StartPostionY to the followed height.
    // With a start of 10, a followed height of 30 and a curve value of 0.25, the camera is at 10 +
    // 20 * 0.25 = 15.
    case CameraFollowMode::SpringUp: {
        CurrentCameraConfig.Lerp(StartCameraConfig, EndCameraConfig,
                                 RailvaneSpringUpCameraBlending.Evaluate(currentSpringProgress));
        follow();
        const float a = Mathf::Clamp01(RailvaneCameraSpringBlending.Evaluate(currentSpringProgress));
        float& y = CurrentCameraState.Position.y;
        y = StartPostionY + (y - StartPostionY) * a;
        if (currentSpringProgress >= 1) {
            // Zeroed for the way down, which reads the same progress value; left at 1, SpringDown
            // would end on its first update.
            currentSpringProgress = 0;
            StartPostionY = y;
            CurrentFollowMode = CameraFollowMode::SpringDown;
        }
        break;
    }
    case CameraFollowMode::SpringDown: {
        // End and start are swapped on purpose: the way up blended from start to end, so this
        // returns to the config held before the spring.
        CurrentCameraConfig.Lerp(EndCameraConfig, StartCameraConfig,
                                 RailvaneSpringDownCameraBlending.Evaluate(std::min(currentSpringProgress, 1.0f)));
        // Must be read before follow(): this is the height the camera was last given, not the one
        // about to be computed.
        const float cameraY = m_CameraTransform ? m_CameraTransform->position().y : CurrentCameraState.Position.y;
        follow();
        const float followedY = previousCharacterPosY;
        const float offsetY = CurrentCameraConfig.PositionOffset.y;
        // followedY is the smoothed height that follow() has just stored. With the camera at 25, a
        // followed height of 12 and an offset of 8, the gap of 13 exceeds 8, so the height becomes
        // 20. With a smaller gap the height from NormalFollow stands.
        if (cameraY - followedY >= offsetY) CurrentCameraState.Position.y = followedY + offsetY;
        if (currentSpringProgress >= 1) {
            currentSpringProgress = 0;
            CurrentFollowMode = CameraFollowMode::Normal;
        }
        break;
    }
    // These modes compute nothing; the held CurrentCameraState is applied again below on each
    // update.
    case CameraFollowMode::TopMenu:
    case CameraFollowMode::Fighting:
    case CameraFollowMode::FinishLine:
    case CameraFollowMode::Overdrive:
        break;
    }
    CurrentCameraState.ApplyToCamera(_camera.get(), m_CameraTransform.get());
}

// Smooths the followed point, then derives position, rotation and field of view from it and the
// current config. It writes only the state; UpdatePosition applies it.
void CharacterCamera::NormalFollow(Vector3 position, Quaternion rotation, float fov, float deltaTime,
                                   bool allowHeightBlending) {
    Vector3 up = Vector3::Cross(rotation * Vector3::forward(), Vector3::right());
    // The cross product vanishes when the facing is parallel to the right axis; zero marks that
    // case, and world up replaces it below.
    up = up.magnitude() > 1e-5f ? up.normalized() : Vector3::zero();

    float y = position.y;
    if (allowHeightBlending) {
        const float s =
            Mathf::SmoothDamp(previousCharacterPosY, position.y, valueSpeedY, YFactor, Mathf::Infinity, deltaTime);
        // A NaN is dropped for the raw height, because the result is stored as the next frame's
        // starting point and would spoil every later one.
        if (!std::isnan(s)) y = s;
    }
    float x = position.x;
    // Only the limit on the runner's side of the centre is checked. With a clamp of (-10, 10), -14
    // becomes -10 and 14 becomes 10.
    x = x < 0 ? std::max(x, CurrentCameraConfig.CameraClamp.x) : std::min(x, CurrentCameraConfig.CameraClamp.y);
    if (SmoothCameraHorizontalMovement) {
        const float s = Mathf::SmoothDamp(previousCharacterPosX, x, valueSpeedX, XFactor, Mathf::Infinity, deltaTime);
        if (!std::isnan(s)) x = s;
    }
    previousCharacterPosX = x;
    // A negative limit means none. The capped height is what gets stored, so smoothing resumes
    // from the cap once it is lifted.
    if (MaxCameraHeight >= 0) y = std::min(y, MaxCameraHeight);
    previousCharacterPosY = y;

    // Shake and wobble run on engine time, not on the deltaTime argument, so the full second that
    // ResetCamera passes does not advance them.
    const float frameDelta = engine::Time::deltaTime();
    const Vector3 followed{x, y, position.z};
    const Vector3 shake = CameraShakeController ? CameraShakeController->UpdateShakeController(frameDelta) : Vector3{};
    const Vector3 cameraPosition = followed + rotation * CurrentCameraConfig.PositionOffset + shake;
    const Vector3 wobble =
        CameraWobbleController ? CameraWobbleController->UpdateWobbleController(frameDelta) : Vector3{};
    // Wobble turns only the look-at offset, so it tilts the view without moving the camera. Shake
    // moves the camera but not this target.
    const Vector3 lookAt = followed + (rotation * Quaternion::Euler(wobble)) * CurrentCameraConfig.LookAtOffset;
    const Vector3 dir = (lookAt - cameraPosition).normalized();
    CurrentCameraState.Position = cameraPosition;
    CurrentCameraState.Rotation = dir == Vector3::zero()
                                      ? Quaternion::identity()
                                      : Quaternion::LookRotation(dir, up == Vector3::zero() ? Vector3::up() : up);
    // The config's value is divided by ReferenceAspect: 27 / 0.45 = 60. From 50, with a blend
    // speed of 2 and a step of 0.1, the change is 10 * 0.2 = 2, giving 52. The clamp prevents
    // overshoot on long steps, and a speed of 0 leaves the field of view unchanged.
    CurrentCameraState.FieldOfView +=
        (fov / ReferenceAspect - CurrentCameraState.FieldOfView) * Mathf::Clamp01(FOVBlendSpeed * deltaTime);
}

void CharacterCamera::TimedTransitionStep(float deltaTime) {
    // A zero length (from a caller) finishes the blend at once instead of dividing by it.
    CurrentTransitionProgress += TransitionTime > 0 ? deltaTime / TransitionTime : 1.0f;
    CurrentCameraConfig.Lerp(StartCameraConfig, EndCameraConfig, CurrentTransitionProgress);
    if (CurrentTransitionProgress < 1) return;
    CurrentTransitionProgress = 0;
    switch (CurrentFollowMode) {
    case CameraFollowMode::FlyUp:
    case CameraFollowMode::SpeedUp:
    case CameraFollowMode::WallUp:
        CurrentFollowMode = CameraFollowMode::Flying;
        break;
    case CameraFollowMode::FlyDown:
    case CameraFollowMode::SpeedDown:
    case CameraFollowMode::WallDown:
        CurrentFollowMode = CameraFollowMode::Normal;
        break;
    default:
        break;
    }
}

void CharacterCamera::TunnelStep() {
    CurrentCameraConfig.Lerp(StartCameraConfig, EndCameraConfig, TunnelCameraBlending.Evaluate(currentTunnelProgress));
    if (currentTunnelProgress >= 1) {
        currentTunnelProgress = 0;
        // The tunnel preset is only a passing shape, so the config from before the tunnel is
        // restored, whatever the curve gives at its end.
        CurrentCameraConfig = StartCameraConfig;
        CurrentFollowMode = CameraFollowMode::Normal;
    }
}

void CharacterCamera::DescentStep() {
    const float p = InternalRailvaneEnterCameraProgress;
    const CameraConfig& mid = RailvaneStairCameraSettings.RailvaneDownCenterCameraConfig;
    if (p <= 0.6f) {
        const float u = std::min(p / 0.6f, 1.0f);
        CurrentCameraConfig.Lerp(StartCameraConfig, mid, RailvaneEnterStairCameraBlending.Evaluate(u));
        // The two heights follow their own curves and overwrite what Lerp has just written, so
        // these lines must come after it.
        CurrentCameraConfig.LookAtOffset.y =
            StartCameraConfig.LookAtOffset.y + (mid.LookAtOffset.y - StartCameraConfig.LookAtOffset.y) *
                                                   RailvaneStairCameraSettings.DescendLookAtYoffsetAC.Evaluate(u);
        CurrentCameraConfig.PositionOffset.y =
            StartCameraConfig.PositionOffset.y + (mid.PositionOffset.y - StartCameraConfig.PositionOffset.y) *
                                                     RailvaneStairCameraSettings.DescendPositionYoffsetAC.Evaluate(u);
    } else {
        CurrentCameraConfig.Lerp(mid, EndCameraConfig, RailvanePostStairCameraBlending.Evaluate(p));
    }
    if (p >= 1) {
        InternalRailvaneEnterCameraProgress = 0;
        // Set outright, so the blend lands on the end config even if the curve does not finish at
        // exactly 1.
        CurrentCameraConfig = EndCameraConfig;
        CurrentFollowMode = CameraFollowMode::Normal;
    }
}

// The counterpart of DescentStep with its own progress, centre config and curves; a progress of
// exactly 0.6 already belongs to the second leg here.
void CharacterCamera::ClimbStep() {
    const float p = InternalRailvaneExitCameraProgress;
    const CameraConfig& mid = RailvaneStairCameraSettings.RailvaneUpCenterCameraConfig;
    if (p < 0.6f) {
        const float u = std::min(p / 0.6f, 1.0f);
        CurrentCameraConfig.Lerp(StartCameraConfig, mid, RailvaneExitStairCameraBlending.Evaluate(u));
        CurrentCameraConfig.LookAtOffset.y =
            StartCameraConfig.LookAtOffset.y + (mid.LookAtOffset.y - StartCameraConfig.LookAtOffset.y) *
                                                   RailvaneStairCameraSettings.AscendLookAtYoffsetAC.Evaluate(u);
        CurrentCameraConfig.PositionOffset.y =
            StartCameraConfig.PositionOffset.y + (mid.PositionOffset.y - StartCameraConfig.PositionOffset.y) *
                                                     RailvaneStairCameraSettings.AscendPositionYoffsetAC.Evaluate(u);
    } else {
        CurrentCameraConfig.Lerp(mid, EndCameraConfig, RailvanePostStairCameraBlending.Evaluate(std::min(p, 1.0f)));
    }
    if (p >= 1) {
        InternalRailvaneExitCameraProgress = 0;
        CurrentCameraConfig = EndCameraConfig;
        CurrentFollowMode = CameraFollowMode::Normal;
    }
}

// ---------------------------------------------------------------- mode changes

void CharacterCamera::StartRun(Vector3 position, Quaternion rotation) {
    CurrentFollowMode = CameraFollowMode::Normal;
    ResetCamera(position, rotation, false);
}

void CharacterCamera::ResetCamera(Vector3 position, Quaternion rotation, bool resetPos) {
    // Seeding the stored position with the target keeps the smoothing from sweeping across from
    // where the runner was before.
    previousCharacterPosX = position.x;
    previousCharacterPosY = position.y;
    TransitionTime = 0;
    currentSpringProgress = 0;
    CurrentTransitionProgress = 0;
    currentTunnelProgress = 0;
    InternalRailvaneEnterCameraProgress = 0;
    InternalRailvaneExitCameraProgress = 0;
    MaxCameraHeight = -1;
    SmoothCameraHorizontalMovement = true;
    CurrentCameraConfig = currentCameraFollowPlayerConfig.NormalConfig;
    if (resetPos) {
        if (m_CameraTransform) m_CameraTransform->SetPosition(position + CurrentCameraConfig.PositionOffset);
        if (_camera) _camera->fieldOfView = CurrentCameraConfig.cameraFOV / ReferenceAspect;
    }
    // Read back after the optional placement, so the field of view blends on from what the camera
    // really has.
    CurrentCameraState = _camera ? CameraState(_camera.get()) : CameraState(m_CameraTransform.get());
    // Must be set before the update below, because a held mode such as TopMenu would skip the
    // follow.
    CurrentFollowMode = CameraFollowMode::Normal;
    UpdatePosition(position, rotation, 1, true);
}

void CharacterCamera::SetCameraTransition(CameraFollowMode mode, float transitionTime) {
    // Every transition lifts the height limit, so a limit meant for the new mode has to be set
    // after this call.
    MaxCameraHeight = -1;
    TransitionTime = transitionTime;
    CurrentTransitionProgress = 0;
    CurrentFollowMode = mode;
    // Saved before the switch overwrites it: WallDown starts from the end of the previous blend,
    // not from the current config.
    const CameraConfig previousEnd = EndCameraConfig;
    StartCameraConfig = CurrentCameraConfig;
    const CameraFollowPlayerConfig& presets = currentCameraFollowPlayerConfig;
    switch (mode) {
    case CameraFollowMode::FlyUp:
        EndCameraConfig = presets.FlyingConfig;
        break;
    case CameraFollowMode::SpringUp:
        EndCameraConfig = presets.SpringConfig;
        break;
    case CameraFollowMode::SpeedUp:
        EndCameraConfig = presets.OverdriveConfig;
        break;
    case CameraFollowMode::WallUp:
        EndCameraConfig = presets.WallConfig;
        break;
    case CameraFollowMode::WallDown:
        StartCameraConfig = previousEnd;
        EndCameraConfig = presets.NormalConfig;
        break;
    case CameraFollowMode::FlyDown:
    case CameraFollowMode::StairDown:
    case CameraFollowMode::StairUp:
    case CameraFollowMode::SpeedDown:
        EndCameraConfig = presets.NormalConfig;
        break;
    case CameraFollowMode::SpringDown:
        // Filled in reverse because SpringDown blends from end to start: it leaves the current
        // config and arrives at the normal preset.
        StartCameraConfig = presets.NormalConfig;
        EndCameraConfig = CurrentCameraConfig;
        break;
    // Modes without a preset here, TransitionDown and TransitionUp among them, keep the end config
    // of the previous transition.
    default:
        break;
    }
}

void CharacterCamera::SetCameraToTunnleTransition() {
    MaxCameraHeight = -1;
    CurrentFollowMode = CameraFollowMode::TunnelTransition;
    // TunnelStep returns to this config when the tunnel ends, so it is also the config that normal
    // following resumes with.
    StartCameraConfig = CurrentCameraConfig;
    EndCameraConfig = currentCameraFollowPlayerConfig.TunnelCenterConfig;
}

void CharacterCamera::SetCameraToTopMenu() {
    // Stopped first, so that a running clip does not move the parent off the pose restored below.
    if (_anim) _anim->Stop();
    MaxCameraHeight = -1;
    CurrentFollowMode = CameraFollowMode::TopMenu;
    // The parent goes before the camera because moving a parent carries its children along.
    topMenuCameraParentState.ApplyToObject(transform()->parent());
    topMenuCameraState.ApplyToCamera(_camera.get(), m_CameraTransform.get());
    // UpdatePosition applies this state again in TopMenu mode, so it has to hold the menu pose; a
    // stale one would pull the camera back to the run.
    CurrentCameraState = _camera ? CameraState(_camera.get()) : CameraState(m_CameraTransform.get());
}

void CharacterCamera::SetCameraToNormal() {
    // Swaps the config without a blend and leaves the mode alone; a blend still in progress
    // overwrites it at its next step.
    CurrentCameraConfig = currentCameraFollowPlayerConfig.NormalConfig;
}
