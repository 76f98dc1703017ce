/*
 * Drives the character while it is simply running. Begin() is the state's routine: after resetting
 * its transition values it loops once a frame through intro protection, track laying, controls,
 * gravity and forward movement, then chooses a height for the camera to follow. Bind() connects
 * the controller, character and camera and can be repeated as they appear. The handlers pass
 * swipes, double taps and fatal hits on to those objects, landing events record the surface
 * underfoot, and the tunnel and stair calls store a start point and a length that the loop turns
 * into camera progress.
 */
#include "run/Running.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "foundation/PlayerInfo.h"
#include "progression/TasksManager.h"
#include "run/CameraShakeController.h"
#include "run/Character.h"
#include "run/CharacterCamera.h"
#include "run/CharacterRendering.h"
#include "run/Game.h"
#include "run/SceneInstance.h"
#include "world/Helmet.h"

#include <exception>

ENGINE_REGISTER_COMPONENT(Running);

Running* Running::Instance() {
    return SceneInstance<Running>();
}

void Running::describe(engine::Fields& f) {
    f("transitionTimeFlypack", transitionTimeFlypack)("transitionTimeMax", transitionTimeMax)(
        "characterChangeTrackLength", characterChangeTrackLength)("speedupTransitionTime", speedupTransitionTime)(
        "speedupTransitionTimeLow", speedupTransitionTimeLow);
}

void Running::Awake() {
    Bind();
}

void Running::Start() {
    // The controller and the character may wake after this state.
    Bind();
}

void Running::Bind() {
    if (!game) {
        game.reset(Game::Instance());
        // Subscribing happens in the branch that fills the reference, so repeated Bind() calls do
        // not stack up handlers.
        if (game) subscriptions_ += game->OnIntroRun.Subscribe([this] { OnIntroRun(); });
    }
    if (!character) {
        character.reset(Character::Instance());
        if (character) {
            subscriptions_ +=
                character->OnStumble.Subscribe([this](Character::StumbleType, Character::StumbleHorizontalHit,
                                                      Character::StumbleVerticalHit, const std::string&) {
                    if (characterCamera && characterCamera->CameraShakeController)
                        characterCamera->CameraShakeController->Shake();
                });
            subscriptions_ += character->OnLanding.Subscribe([this](engine::Transform* t) { UpdateGroundTag(t); });
        }
    }
    if (character) {
        if (!characterController) characterController = character->characterController;
        if (!characterTransform) characterTransform.reset(character->transform());
    }
    // A fallback for when the character has not supplied its controller.
    if (!characterController) characterController.reset(Game::Charactercontroller());
    if (!characterRendering) characterRendering.reset(CharacterRendering::Instance());
    if (!characterCamera) characterCamera.reset(CharacterCamera::Instance());
}

void Running::OnIntroRun() {
    // intro holds back speed, track laying, gravity and movement in the loop, and either flag
    // blocks swipes and double taps. The loop clears both together.
    intro = true;
    m_ProtectionActive = true;
    m_ProtectionTimer = 0;
    if (character) m_ProtectionStartDistance = character->rolePosZ;
}

engine::StepRoutine Running::Begin() {
    Bind();
    inStair = false;
    transitionFromHeight = false;
    transitionWithRoll = false;
    fastTransition = false;
    transitionTimeLength = 0;
    transitionTime = 0;
    {
        const float y = character ? character->transform()->position().y : 0;
        // Coming down from the jetpack height.
        if (y > 70 && y < 125) {
            // Strictly between 70 and 125. The pogostick case below runs afterwards and replaces
            // this length, so at y = 100 with that flag set transitionTimeMax applies and the roll
            // is chosen too.
            transitionTimeLength = transitionTimeFlypack;
            transitionFromHeight = true;
        }
        if (transitionFromPogostick) {
            transitionTimeLength = transitionTimeMax;
            transitionFromHeight = true;
            if (y < 160) transitionWithRoll = true;
        }
        if (character && character->characterCollider) character->characterCollider->SetEnabled(true);
        if (characterCamera) characterCamera->SetEnabled(true);
        if (character) character->lastGroundedY = y;
        // Read before the downward push, so a landing caused by the push can still be seen as new
        // in the first step.
        lastOnGrounded = characterController && characterController->isGrounded();
        if (characterController) characterController->Move({0, -2, 0});
        tunnelStartPos = engine::Vector3::zero();
    }

    for (;;) {
        // A paused step still yields the frame but skips everything else, including the protection
        // timer and the camera.
        if (Pause) {
            co_await engine::NextFrame{};
            continue;
        }
        const float dt = engine::Time::deltaTime();
        Game* g = game.get();
        Character* c = character.get();
        if (!g || !c) {
            Bind();
            co_await engine::NextFrame{};
            continue;
        }

        // Intro protection.
        if (intro || m_ProtectionActive) {
            m_ProtectionTimer += dt;
            const float z = c->transform()->position().z;
            const bool timeUp = m_ProtectionTimer >= g->introProtectionTime;
            // Time or distance ends the protection, whichever comes first. A distance of zero or
            // less turns the distance test off and leaves the timer alone to decide.
            const bool farEnough =
                g->introProtectionDistance > 0 && (z - m_ProtectionStartDistance) >= g->introProtectionDistance;
            if (timeUp || farEnough) {
                // The logical position is brought to the actual z before controls and movement use
                // it again.
                c->rolePosZ = z;
                c->StopStumble();
                // Cleared before GameStart() and the event, so their handlers already find input
                // unlocked, and the movement block below runs in this same step.
                intro = false;
                m_ProtectionActive = false;
                g->GameStart();
                g->OnProtectionZoneEnded.Raise();
            }
        }

        if (!intro) {
            // Taken again from the level speed in each moving step, so a value written to
            // currentSpeed elsewhere lasts no longer than the next one.
            g->currentSpeed = g->currentLevelSpeed;
            // On the way back to a checkpoint the runner is just carried forward: no new track, no
            // input and no gravity.
            if (!g->goingBackToCheckpoint) {
                g->LayTrackChunks();
                g->HandleControls();
                // A handler may have switched the state (a fatal hit, a wall); this step still ends normally.
                c->ApplyGravity();
            }
            c->MoveForward();
        }

        const bool groundedFlag = c->IsGrounded.Value();
        // Shortening the length lets the camera finish sooner once the runner is down. It may drop
        // to zero or below, which ratio() answers with 1.
        if (groundedFlag && transitionFromHeight)
            transitionTimeLength -= dt * (transitionWithRoll ? speedupTransitionTimeLow : speedupTransitionTime);

        // The camera's height target.
        const engine::Vector3 pos = c->transform()->position();
        const float y = pos.y;
        float target = c->lastGroundedY;
        const bool grounded = characterController && characterController->isGrounded();
        if (!g->goingBackToCheckpoint) {
            // A normal jump leaves the camera at the last ground height, while a fall below it is
            // followed. With lastGroundedY = 30, y = 38 gives 30 and y = 22 gives 22. A super
            // shoes jump goes halfway: y = 50 gives 40. In the air on stairs the camera follows
            // the runner directly.
            if (inStair && !grounded) {
                target = y;
            } else if (c->InSuperShoesJump() && !transitionFromHeight) {
                target = (y + c->lastGroundedY) / 2;
            } else if (lastOnGrounded || !grounded) {
                if (grounded)
                    target = c->lastGroundedY;
                else if (y < c->lastGroundedY)
                    target = y;
            } else {
                target = y; // just landed
            }
        }
        // Updated after the choice above, which needs the previous step's value to recognise a
        // landing.
        lastOnGrounded = grounded;

        if (CharacterCamera* cam = characterCamera.get()) {
            // The share of the tunnel or stair covered so far: a start at z = 1000 and a length of
            // 200 give 0.25 at 1050. It is not clamped, so it passes 1 beyond the end; a length of
            // zero gives 0 and avoids the division.
            const float p = tunnelTotalDistance != 0 ? (c->rolePosZ - tunnelStartPos.z) / tunnelTotalDistance : 0;
            cam->InternalRailvaneEnterCameraProgress = p;
            cam->InternalRailvaneExitCameraProgress = p;
            cam->currentTunnelProgress = p;
            if (c->isInsideRailvane) cam->MaxCameraHeight = c->railvaneMaxY;

            const engine::Quaternion rot = engine::Quaternion::identity();
            auto ratio = [this] {
                return transitionTimeLength > 0
                           ? engine::Mathf::Clamp(transitionTime / transitionTimeLength, 0.0f, 1.0f)
                           : 1.0f;
            };
            if (transitionFromHeight) {
                transitionTime += dt;
                cam->currentSpringProgress = ratio();
                // The flag is cleared as it is used, so the spring-down camera is requested once
                // per descent; later steps take the other branch and drop the pogostick mark.
                if (transitionWithRoll) {
                    transitionWithRoll = false;
                    cam->SetCameraTransition(CameraFollowMode::SpringDown, 1);
                } else {
                    transitionFromPogostick = false;
                }
                // Touching down ends the descent and hands what is left of the transition to the
                // fast branch, starting from the height just reached.
                if (c->IsGrounded.Value() || (c->inAirJump && grounded)) {
                    transitionFromHeight = false;
                    transitionFromPogostick = false;
                    transitionWithRoll = false;
                    fastTransition = true;
                    target = y;
                    c->ForceLeaveRailvane();
                }
                cam->currentSpringProgress = ratio();
                cam->UpdatePosition({pos.x, target, pos.z}, rot, dt, false);
            } else if (fastTransition) {
                // Time counts double after landing. With a length of 1 s, 0.4 s elapsed and 0.02 s
                // steps, the remaining 0.6 s takes about 15 steps, not 30.
                transitionTime += 2 * dt;
                cam->currentSpringProgress = ratio();
                cam->UpdatePosition({pos.x, target, pos.z}, rot, dt, false);
                if (transitionTime >= transitionTimeLength) fastTransition = false;
            } else {
                cam->UpdatePosition({pos.x, target, pos.z}, rot, dt, true);
            }
        }

        if (!intro) {
            c->CheckInAirJump();
            g->UpdateMeters();
            UpdateInAirRunPosition();
        }
        co_await engine::NextFrame{};
    }
}

void Running::HandleSwipe(SwipeDir swipeDir) {
    if (intro || m_ProtectionActive || !character) return;
    switch (swipeDir) {
    case SwipeDir::Up:
        if (!inStair) character->Jump();
        break;
    case SwipeDir::Down:
        character->Roll();
        break;
    case SwipeDir::Left:
    case SwipeDir::Right: {
        if (character->forceToOneway) break;
        // A wall within reach takes precedence: the swipe then starts a wall run and no lane
        // change follows.
        if (Wall* wall = character->CanWallWithSwipeDir(swipeDir)) {
            if (game) game->OnStartWall(swipeDir, wall);
            break;
        }
        // Dividing a length by speed makes a lane change cover the same forward distance at any
        // speed: a length of 30 takes 0.3 s at 100 and 0.2 s at 150. The fallback of 1 prevents a
        // division by zero.
        const float speed = game && game->currentSpeed > 0 ? game->currentSpeed : 1.0f;
        character->ChangeTrack(swipeDir == SwipeDir::Left ? -1 : 1, characterChangeTrackLength / speed);
        break;
    }
    case SwipeDir::None:
        break;
    }
}

void Running::HandleDoubleTap() {
    if (intro || m_ProtectionActive) return;
    PlayerInfo& profile = PlayerInfo::Instance();
    // At tutorial step 0 a double tap does nothing.
    if (profile.tutorialStep() <= 0) return;
    int boards = 0;
    try {
        boards = profile.GetUpgradeAmount(PropType::helmet);
    } catch (const std::exception&) {
        // An amount that cannot be read counts as no boards, so the tap is ignored and the run
        // goes on.
        boards = 0;
    }
    if (boards <= 0) return;
    // The check keeps a second tap from adding the helmet again while it is active.
    if (game && game->attachment && !game->attachment->IsActive(&Helmet::Instance()))
        game->attachment->Add(&Helmet::Instance());
}

void Running::HandleCriticalHit(bool isShake) {
    if (isShake && characterCamera && characterCamera->CameraShakeController)
        characterCamera->CameraShakeController->Shake();
    // The shake is optional, but the controller is told of the death either way.
    if (game) game->WillDie();
}

void Running::UpdateGroundTag(engine::Transform* t) {
    if (!t) return;
    engine::RaycastHit hit;
    // The surface is found by a ray straight down from the landing transform; with no hit the last
    // recorded position stays.
    if (!engine::Physics::Raycast(t->position(), {0, -1, 0}, hit) || !hit.collider) return;
    const std::string& tag = hit.collider->tag();
    struct Entry {
        const char* tag;
        RunPositions position;
        bool onVehicle;
    };
    static const Entry table[] = {
        {"HitTrain", RunPositions::train, true},
        {"HitMovingTrain", RunPositions::movingTrain, true},
        {"HitBus", RunPositions::bus, true},
        {"HitMovingBus", RunPositions::movingBus, true},
        {"HitCar", RunPositions::car, true},
        {"HitMovingCar", RunPositions::movingCar, true},
        {"HitFlowerBed", RunPositions::flowerBed, false},
        {"Station", RunPositions::station, false},
        {"Ground", RunPositions::ground, false},
    };
    for (const Entry& e : table) {
        // Tags have to match exactly, and one that is not in the table leaves the position
        // unchanged.
        if (tag != e.tag) continue;
        currentRunPosition = e.position;
        if (e.onVehicle) LandedOnTrain(hit.collider);
        // Plain ground alone breaks the row. Train, station, train counts two landings, while
        // train, ground, train starts over. Buses and cars count like trains.
        if (e.position == RunPositions::ground)
            TasksManager::Instance().RemoveProgressForThis(TaskTarget::LandOnTrainInRow);
        return;
    }
}

void Running::LandedOnTrain(engine::Collider*) {
    TasksManager::Instance().PlayerDidThis(TaskTarget::LandOnTrainInRow, 1, -1);
}

void Running::StartTunnel(float tunnelLength) {
    // Tunnels and stairs share this start point and length, so beginning one replaces the progress
    // of the other.
    if (character) tunnelStartPos = character->transform()->position();
    tunnelTotalDistance = tunnelLength;
    if (characterCamera) characterCamera->SetCameraToTunnleTransition();
}

void Running::StartUpstair(float stairLength, float slope) {
    // While set, an upward swipe does not jump and the camera follows the runner's height in the
    // air. The matching end call has to clear it.
    inStair = true;
    slopeOfTunnel = slope;
    if (character) tunnelStartPos = character->transform()->position();
    tunnelTotalDistance = stairLength;
    if (characterCamera) characterCamera->SetCameraTransition(CameraFollowMode::StairUp, 1);
}

void Running::StartDownstair(float stairLength, float slope) {
    inStair = true;
    slopeOfTunnel = slope;
    if (character) tunnelStartPos = character->transform()->position();
    tunnelTotalDistance = stairLength;
    if (characterCamera) characterCamera->SetCameraTransition(CameraFollowMode::StairDown, 1);
}

void Running::EndUpstair() {
    inStair = false;
}

void Running::EndDownstair() {
    inStair = false;
    // The stair's foot becomes the new ground height; otherwise the camera target could go back to
    // a height from before the descent.
    if (character) character->lastGroundedY = character->transform()->position().y;
}

float Running::GetStairYAtZ(float z) const {
    // A straight line from the stair's start: from y = 0 at z = 1000 with slope 0.5, z = 1040
    // gives 20. A descending stair needs a negative slope.
    return tunnelStartPos.y + (z - tunnelStartPos.z) * slopeOfTunnel;
}

void Running::UpdateInAirRunPosition() {
    // This sets the air position and nothing else; a surface is recorded again by
    // UpdateGroundTag() on the next landing.
    if (characterController && !characterController->isGrounded()) currentRunPosition = RunPositions::air;
}
