/*
 * Carries the runner through a wall run: a timed sideways leap, then a straight run at constant
 * height. SetData must supply side, height and end before Begin runs, since Begin reads them for
 * its target and its stopping point. Begin advances the runner by hand each frame with collision
 * detection off. The run ends at the wall's end, by a swipe through HandleSwipe, or when the menu
 * sequence starts; isActive_ tells the routine and the handlers whether it is still on.
 */
#include "world/WallWalking.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/physics/CharacterController.h"
#include "run/Character.h"
#include "run/CharacterCamera.h"
#include "run/Game.h"
#include "run/Running.h"
#include "run/SceneInstance.h"
#include "world/TrackController.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(WallWalking);

using engine::Vector3;

WallWalking* WallWalking::Instance() {
    return SceneInstance<WallWalking>();
}

void WallWalking::describe(engine::Fields& f) {
    f("deltaX", deltaX)("aheadDuration", aheadDuration)("jumpAC", jumpAC);
    f("characterChangeTrackLength", characterChangeTrackLength);
}

void WallWalking::Awake() {
    Bind();
}

void WallWalking::Start() {
    Bind();
}

void WallWalking::OnDestroy() {
    subscriptions_.Clear();
}

// Called from Awake, Start and Begin, so a singleton that was not there earlier is picked up
// later. Only empty references are filled, and gameHooked_ keeps the menu subscription from being
// made twice.
void WallWalking::Bind() {
    if (!game) game = Game::Instance();
    if (!trackController) trackController = TrackController::Instance();
    if (!character) character = Character::Instance();
    if (!characterCamera) characterCamera = CharacterCamera::Instance();
    if (game && !gameHooked_) {
        gameHooked_ = true;
        subscriptions_ += game->OnStageMenuSequence.Subscribe([this] { OnStageMenuSequence(); });
    }
}

void WallWalking::SetData(SwipeDir dir, float height, float wallEndZ) {
    lastWallDir = dir;
    jumpHeight = height;
    endZ = wallEndZ;
}

// Restores collisions and tells the listeners as EndWallWalking does, but leaves state, camera and
// position alone.
void WallWalking::OnStageMenuSequence() {
    // A wall run left for the menu (from the pause screen) must not go on into the next run.
    if (!isActive_) return;
    isActive_ = false;
    if (character && character->characterController) character->characterController->detectCollisions = true;
    OnLeaveWall.Raise(lastWallDir);
}

engine::StepRoutine WallWalking::Begin() {
    Bind();
    Character* c = character.get();
    if (!c || !game) {
        engine::Log::Warning("Wall walking found no character; back to running.", gameObject());
        if (game) game->ChangeState(game->running.get());
        co_return;
    }

    // ---- entry ----
    game->ResetEnemy();
    c->inAirJump = false;
    c->IsGrounded.SetValue(false);
    if (c->isStumbling) c->StopStumble();
    // The runner is placed directly during the wall run; both EndWallWalking and the menu handler
    // turn detection on again.
    if (c->characterController) c->characterController->detectCollisions = false;
    isActive_ = true;
    if (game->attachment) game->attachment->PauseInFlypackMode();
    OnStartWall.Raise(lastWallDir);

    // ---- the leap onto the wall ----
    const Vector3 start = c->transform()->position();
    // Read once, so the forward speed stays the same for the whole leap and wall run.
    const float v = game->currentLevelSpeed;
    const float side = lastWallDir == SwipeDir::Right ? 1.0f : -1.0f;
    const float startX = c->rolePosX;
    const float laneX = trackController ? trackController->GetTrackX(c->trackIndexTarget)
                                        : 20.0f * static_cast<float>(c->trackIndexTarget);
    const float targetX = laneX + side * deltaX;
    const float startLane = c->trackIndexPosition;
    // The lane position uses the same offset in lane units of 20: with deltaX 7.2, lane 2 on the
    // right becomes 2.36, while the fallback x becomes 47.2.
    const float targetLane = startLane + side * deltaX / 20.0f;
    float tau = 0;
    if (characterCamera) characterCamera->SetCameraTransition(CameraFollowMode::WallUp, aheadDuration);
    OnJumpAheadStart.Raise(lastWallDir);
    // Shared by leap and run: turns track x and rolePosZ into a world position, lifts it by y,
    // then updates the camera and the metre count from the result. rolePosZ must be advanced
    // before the call.
    auto place = [&](float x, float y, float dt) {
        const Vector3 p =
            trackController ? trackController->GetPosition(x, c->rolePosZ) : Vector3{x - 20, 0, c->rolePosZ};
        c->transform()->SetPosition(p + Vector3::up() * y);
        if (characterCamera)
            characterCamera->UpdatePosition(c->transform()->position(), engine::Quaternion::identity(), dt, false);
        game->UpdateMeters();
    };
    // An aheadDuration of zero skips the loop, so the divisions by it inside are never reached.
    while (tau < aheadDuration) {
        // Either object may have gone while the routine was suspended, so both are tested again
        // after each frame.
        if (!character || !game) co_return;
        const float dt = engine::Time::deltaTime();
        const float a = std::clamp(tau / aheadDuration, 0.0f, 1.0f);
        c->rolePosX = startX + (targetX - startX) * a;
        c->trackIndexPosition = startLane + (targetLane - startLane) * a;
        c->rolePosZ += v * dt;
        // The curve scales the wall's height: the default reaches 1 at 0.6 of the leap, so the
        // runner is at full height after 0.18 of the 0.3 seconds and stays there.
        place(c->rolePosX, start.y + jumpAC.Evaluate(tau / aheadDuration) * jumpHeight, dt);
        tau += dt;
        co_await engine::NextFrame{};
    }
    if (!character || !game) co_return;
    // The leap ends on the wall line, so that leaving it starts from there.
    c->rolePosX = targetX;
    c->trackIndexPosition = targetLane;
    OnJumpAheadEnd.Raise(lastWallDir);

    // ---- the wall run, from this frame on ----
    for (;;) {
        if (!character || !game) co_return;
        // Tested before the controls, so on the frame the wall has ended a swipe can no longer
        // choose the exit.
        if (c->rolePosZ >= endZ) {
            EndWallWalking();
            c->ForceChangeTrack(0, 2 * aheadDuration, true);
            co_return;
        }
        game->HandleControls();
        // HandleControls can lead to HandleSwipe and EndWallWalking; going on would put the runner
        // back at wall height after leaving.
        if (!isActive_) co_return; // a swipe took the runner off the wall
        const float dt = engine::Time::deltaTime();
        c->rolePosZ += v * dt;
        place(targetX, start.y + jumpHeight, dt);
        co_await engine::NextFrame{};
    }
}

void WallWalking::HandleSwipe(SwipeDir swipeDir) {
    Character* c = character.get();
    if (!c || !game || !isActive_) return;
    switch (swipeDir) {
    case SwipeDir::Up:
        // The wall run is closed first in each case, so the jump, roll or lane change starts with
        // collisions on and after the vertical speed has been reset.
        EndWallWalking();
        c->ForceChangeTrack(0, 0.5f, true);
        c->Jump();
        break;
    case SwipeDir::Down:
        EndWallWalking();
        c->ForceChangeTrack(0, 0.05f, true);
        c->Roll();
        break;
    case SwipeDir::Left:
    case SwipeDir::Right: {
        // A swipe towards the wall is ignored, and so is one that would lead past lane 0 or lane
        // 2.
        const bool awayFromRightWall =
            swipeDir == SwipeDir::Left && lastWallDir == SwipeDir::Right && c->trackIndex != 0;
        const bool awayFromLeftWall =
            swipeDir == SwipeDir::Right && lastWallDir == SwipeDir::Left && c->trackIndex != 2;
        if (!awayFromRightWall && !awayFromLeftWall) return;
        EndWallWalking();
        c->Jump();
        // Length divided by speed gives the duration: 30 at speed 120 takes 0.25 seconds.
        c->ChangeTrack(swipeDir == SwipeDir::Left ? -1 : 1, characterChangeTrackLength / game->currentSpeed);
        break;
    }
    default:
        break;
    }
}

void WallWalking::EndWallWalking() {
    Character* c = character.get();
    if (c && c->characterController) c->characterController->detectCollisions = true;
    // Cleared before the event and the state change, so listeners already see the wall run as
    // over.
    isActive_ = false;
    if (game && game->attachment) game->attachment->Resume();
    OnLeaveWall.Raise(lastWallDir);
    if (characterCamera) characterCamera->SetCameraTransition(CameraFollowMode::WallDown, aheadDuration);
    if (c) {
        // The wall run never maintained a vertical speed, so the fall starts from the value for a
        // jump of height zero, with the runner lifted by 0.1.
        c->verticalSpeed = c->CalculateJumpVerticalSpeed(0);
        c->transform()->SetPosition(c->transform()->position() + Vector3::up() * 0.1f);
    }
    if (game) game->ChangeState(game->running.get());
    endZ = -1;
    // Comes after the change to running; lastWallDir is kept, so the character still learns which
    // side was left.
    if (c) c->WallEndWithSwipeDir(lastWallDir);
}
