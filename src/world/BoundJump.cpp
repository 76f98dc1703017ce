/*
 * Carries the character over the track in an arc and hands it back to running as a fall.
 * SetBoundJumpData supplies the arc, then Begin takes off and advances one step per frame. Height
 * follows from the distance covered along the track, not from elapsed time, so speed changes how
 * long the leap lasts but not its shape.
 */
#include "world/BoundJump.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "foundation/ObliqueMotion.h"
#include "run/Character.h"
#include "run/CharacterCamera.h"
#include "run/Game.h"
#include "run/Running.h"
#include "run/SceneInstance.h"
#include "world/TrackController.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(BoundJump);

using engine::Vector3;

BoundJump* BoundJump::Instance() {
    return SceneInstance<BoundJump>();
}

void BoundJump::describe(engine::Fields& f) {
    f("characterChangeTrackLength", characterChangeTrackLength)("fadeInPosition", fadeInPosition)("yOffset", yOffset);
    f("jumpHeight", jumpHeight)("jumpDistance", jumpDistance)("totalDistance", totalDistance);
}

// Either lookup may come back empty this early; Begin repeats both and acts on the result.
void BoundJump::Awake() {
    Bind();
    BindCharacter();
}

void BoundJump::HookGame(Game& g) {
    subscriptions_ += g.OnStageMenuSequence.Subscribe([this] { OnStageMenuSequence(); });
}

// Begin uses the y of position as the foot of the arc and replaces its z with one worked out from
// where the character is.
void BoundJump::SetBoundJumpData(float height, float distance, float total, engine::Vector3 position) {
    jumpHeight = height;
    jumpDistance = distance;
    totalDistance = total;
    startPosition = position;
}

// Turns a height into progress along the arc. With a start at 0 and a jumpHeight of 20, y = 5
// gives h = 0.25; a y below the start counts as 0.
float BoundJump::JoinProgress(float y) const {
    // Above the peak (or with no height at all) there is no point of the arc at that height: the nearest is taken.
    const float h = jumpHeight > 0 ? std::clamp((y - startPosition.y) / jumpHeight, 0.0f, 1.0f) : 0.0f;
    return ObliqueMotion::CalcTB(h);
}

void BoundJump::OnStageMenuSequence() {
    // A leap left for the menu (from the pause screen) must not go on into the next run.
    if (isActive) Stop();
}

engine::StepRoutine BoundJump::Begin() {
    Bind();
    if (!BindCharacter() || !game) {
        engine::Log::Warning("The bound jump found no character; back to running.", gameObject());
        if (game) game->ChangeState(game->running.get());
        co_return;
    }

    // ---- take-off ----
    TakeOff();
    TransitionDownFirstUpdate = true;
    OnStart.Raise();

    const bool hasLength = jumpDistance > 0;
    if (!hasLength) engine::Log::Warning("A bound jump without a jump distance ends at once.", gameObject());
    const Vector3 at = characterTransform->position();
    // A character already above the start height joins the arc further along its rising side.
    startPosition.z = at.z - JoinProgress(at.y) * (hasLength ? jumpDistance : 0.0f);
    const float endZ = hasLength ? startPosition.z + totalDistance : at.z;
    // Read once, so the whole leap keeps its take-off speed.
    const float speed = game->currentSpeed;
    if (characterCamera) {
        characterCamera->StartPostionY = characterCameraTransform ? characterCameraTransform->position().y : 0;
        characterCamera->SetCameraTransition(CameraFollowMode::SpringUp, 1);
    }

    // ---- the leap, one step per frame from this one on ----
    const float base = startPosition.y + yOffset;
    const float halfArc = jumpDistance * 0.5f;
    // The references are tested again at each step because InvalidateCache can clear them between
    // frames.
    while (hasLength && character && character->rolePosZ < endZ) {
        if (!characterTransform || !game) co_return;
        game->HandleControls();
        const float dt = engine::Time::deltaTime();
        character->rolePosZ += speed * dt;
        // t is 1 after one jumpDistance and goes beyond it when totalDistance is longer: 60 over
        // 40 ends near 1.5.
        const float t = (character->rolePosZ - startPosition.z) / jumpDistance;
        const Vector3 p = trackController ? trackController->GetPosition(character->rolePosX, character->rolePosZ)
                                          : Vector3{character->rolePosX, 0, character->rolePosZ};
        Vector3 position = p + Vector3::up() * (ObliqueMotion::CalcHeight(t) * jumpHeight + base);
        // Early in the arc the height above base is scaled up from zero. With fadeInPosition 0.2,
        // base 2 and a computed y of 10, t = 0.1 gives a = 0.5 and y = 6. A fadeInPosition of 0
        // skips the division and leaves the height whole.
        if (t <= fadeInPosition) {
            const float a = fadeInPosition > 0 ? std::clamp(t / fadeInPosition, 0.0f, 1.0f) : 1.0f;
            position.y = base + (position.y - base) * a;
        }
        characterTransform->SetPosition(position);
        if (characterCamera) {
            // On the way up this runs from 0 to 1, reaching 1 at the middle of the arc.
            float progress = 2 * t;
            if (t > 0.5f) {
                // The first step past the middle keeps 2 * t, just over 1, so the rise is
                // completed before progress restarts for the way down. From then on it is the
                // share of the remaining distance: with 40 and 60 as jumpDistance and
                // totalDistance, t = 1 gives 1 * (20 / 40) = 0.5 and t = 1.5 gives 1.
                if (TransitionDownFirstUpdate)
                    TransitionDownFirstUpdate = false;
                else
                    progress = totalDistance - halfArc > 0
                                   ? std::clamp((2 * t - 1) * (halfArc / (totalDistance - halfArc)), 0.0f, 1.0f)
                                   : 1.0f;
            }
            characterCamera->currentSpringProgress = progress;
            characterCamera->UpdatePosition(position, engine::Quaternion::identity(), dt, false);
        }
        game->UpdateMeters();
        game->LayTrackChunks();
        co_await engine::NextFrame{};
    }
    if (!character || !game) co_return;

    // ---- the end: a fall from where the arc left the character ----
    Stop();
    game->ChangeState(game->running.get());
    // Taken from the planned end of the leap, not from the last step, which may overshoot it by
    // part of a frame. A leap without length uses the end of a plain arc, t = 1.
    const float endT = hasLength ? totalDistance / jumpDistance : 1.0f;
    const float endHeight = yOffset + ObliqueMotion::CalcHeight(endT) * jumpHeight;
    // Below the start there is no jump speed for that height: the fall begins at the limit.
    character->verticalSpeed =
        endHeight >= 0
            ? std::min(character->verticalFallSpeedLimit, -character->CalculateJumpVerticalSpeed(endHeight)) - 1
            : character->verticalFallSpeedLimit - 1;
    // The fall speed and this flag are set after the state change, so they replace anything it
    // writed to them at once.
    character->isFalling = true;
    if (game->attachment) game->attachment->Resume();
}

// Only sideways swipes act during the leap. Dividing a length by the speed gives a time, so a lane
// change covers the same stretch of track at any speed: 30 at speed 120 takes 0.25.
void BoundJump::HandleSwipe(SwipeDir swipeDir) {
    if (!character || !game) return;
    if (swipeDir == SwipeDir::Left)
        character->ChangeTrack(-1, characterChangeTrackLength / game->currentSpeed);
    else if (swipeDir == SwipeDir::Right)
        character->ChangeTrack(1, characterChangeTrackLength / game->currentSpeed);
}
