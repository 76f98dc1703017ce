/*
 * Runs the dash as one routine in two phases: full extra speed, then an easing read from
 * speedCurve. Bind collects the scene objects, Begin prepares the character and loops once per
 * frame, and MoveStep carries out each frame's movement. At the end StandOnSolids corrects the
 * height before control returns to the running state. A return to the stage menu only clears the
 * active flag and reports the stop.
 */
#include "world/SpeedUp.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "run/Character.h"
#include "run/CharacterCamera.h"
#include "run/CharacterModel.h"
#include "run/Game.h"
#include "run/Running.h"
#include "run/SceneInstance.h"
#include "world/TrackController.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(SpeedUp);

SpeedUp* SpeedUp::Instance() {
    return SceneInstance<SpeedUp>();
}

void SpeedUp::describe(engine::Fields& f) {
    f("characterChangeTrackLength", characterChangeTrackLength)("speedCurve", speedCurve)("maxSpeed", maxSpeed);
    f("speedupAheadDuration", speedupAheadDuration)("totalDuration", totalDuration);
}

void SpeedUp::Awake() {
    Bind();
}

void SpeedUp::Start() {
    Bind();
}

void SpeedUp::OnDestroy() {
    subscriptions_.Clear();
}

// Called from Awake, Start and Begin, so whatever was not yet present is picked up later. Only
// empty references are filled, and gameHooked_ keeps the menu handler from being subscribed twice.
void SpeedUp::Bind() {
    if (!game) game = Game::Instance();
    if (!trackController) trackController = TrackController::Instance();
    if (!character) {
        character = Character::Instance();
        characterController = character && character->characterController ? character->characterController.get()
                                                                          : Game::Charactercontroller();
        characterTransform = characterController ? characterController->transform() : nullptr;
    }
    if (!characterCamera) characterCamera = CharacterCamera::Instance();
    if (game && !gameHooked_) {
        gameHooked_ = true;
        subscriptions_ += game->OnStageMenuSequence.Subscribe([this] { OnStageMenuSequence(); });
    }
}

void SpeedUp::OnStageMenuSequence() {
    isActive = false;
    // Raised whether or not a dash was running, so listeners must accept a stop without a start.
    OnStop.Raise();
}

void SpeedUp::MoveStep(float speed, float dt) {
    // The order matters: the new distance gives the position, the camera follows the moved
    // transform, and metres and track are updated last from the new place. Character, transform
    // and game are used unchecked, so callers must test them first.
    character->rolePosZ += speed * dt;
    const engine::Vector3 p = trackController ? trackController->GetPosition(character->rolePosX, character->rolePosZ)
                                              : engine::Vector3{character->rolePosX, 0, character->rolePosZ};
    characterTransform->SetPosition(p);
    if (characterCamera)
        characterCamera->UpdatePosition(characterTransform->position(), engine::Quaternion::identity(), dt, false);
    game->UpdateMeters();
    game->LayTrackChunks();
}

engine::StepRoutine SpeedUp::Begin() {
    Bind();
    if (!character || !characterTransform || !game) {
        engine::Log::Warning("The speed-up found no character; back to running.", gameObject());
        // The routine ends here, and a state without a running routine would no longer move the
        // character, so control goes back to running.
        if (game) game->ChangeState(game->running.get());
        co_return;
    }

    isActive = true;
    if (character->characterModel) character->characterModel->HideBlobShadow();
    character->inAirJump = false;
    character->IsGrounded.SetValue(false);
    character->StopStumble();
    OnStart.Raise();
    extraSpeed = maxSpeed;
    // Taken once for the whole full-speed phase; the easing below reads currentSpeed afresh each
    // frame.
    const float fullSpeed = maxSpeed + game->currentSpeed;
    if (characterCamera) characterCamera->SetCameraTransition(CameraFollowMode::SpeedUp, speedupAheadDuration);
    float t = 0;

    // Full speed while inside a zone, and for at least speedupAheadDuration.
    while (character && (character->isInspeedup || t < speedupAheadDuration)) {
        // Checked again on every pass, because the scene may have changed while the routine was
        // suspended.
        if (!characterTransform || !game) co_return;
        const float dt = engine::Time::deltaTime();
        game->HandleControls();
        MoveStep(fullSpeed, dt);
        t += dt;
        co_await engine::NextFrame{};
    }
    if (!character || !game) co_return;
    if (characterCamera)
        characterCamera->SetCameraTransition(CameraFollowMode::SpeedDown, totalDuration - speedupAheadDuration);
    // A zone that lasted beyond totalDuration leaves t past the limit, so the easing is skipped
    // and the dash ends at once.
    while (t < totalDuration) {
        if (!character || !characterTransform || !game) co_return;
        const float dt = engine::Time::deltaTime();
        // With the default fields the easing starts at 1 / 2.5 = 0.4, where the curve is still 1,
        // so the speed doesn't jump. After 2 seconds inside a zone it would start at 0.8, already
        // well down the curve.
        extraSpeed = speedCurve.Evaluate(t / totalDuration) * maxSpeed;
        const float speed = extraSpeed + game->currentSpeed;
        game->HandleControls();
        MoveStep(speed, dt);
        t += dt;
        co_await engine::NextFrame{};
    }

    isActive = false;
    extraSpeed = 0;
    // Done before OnStop and the state change, so listeners and the running state start from the
    // corrected height.
    StandOnSolids();
    OnStop.Raise();
    game->ChangeState(game->running.get());
}

void SpeedUp::StandOnSolids() {
    if (!characterTransform || !characterController) return;
    const engine::Vector3 p = characterTransform->position();
    const float r = characterController->radius;
    const float h = characterController->height;
    const engine::Vector3 centre = p + characterController->center;
    float top = p.y;
    // The box has the controller's radius and height around its centre. Triggers are ignored, and
    // the character's own colliders are skipped, as they would otherwise count as ground.
    for (engine::Collider* c :
         engine::Physics::OverlapBox(centre, {r, h / 2, r}, engine::Quaternion::identity(), engine::Physics::AllLayers,
                                     engine::QueryTriggerInteraction::Ignore)) {
        if (!c) continue;
        engine::Transform* t = c->transform();
        if (t == characterTransform.get() || t->IsChildOf(characterTransform.get())) continue;
        top = std::max(top, c->bounds().max().y);
    }
    if (top <= p.y) return;
    // For a runner at height 0 overlapping solids with tops at 1.5 and 29, the new height is 29.1
    // and lastGroundedY becomes 29. The extra 0.1 keeps the feet clear of the surface.
    characterTransform->SetPosition({p.x, top + 0.1f, p.z});
    if (character) character->lastGroundedY = top;
}

void SpeedUp::HandleSwipe(SwipeDir swipeDir) {
    // Lane changes are timed by the normal speed without the extra: a length of 30 at speed 60
    // gives 0.5. Up and down swipes do nothing here.
    if (!character || !game || character->forceToOneway) return;
    if (swipeDir == SwipeDir::Left)
        character->ChangeTrack(-1, characterChangeTrackLength / game->currentSpeed);
    else if (swipeDir == SwipeDir::Right)
        character->ChangeTrack(1, characterChangeTrackLength / game->currentSpeed);
}
