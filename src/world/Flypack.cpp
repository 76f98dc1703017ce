/*
 * Runs the flight as one routine, Begin, stepped frame by frame through take-off, climb, cruise
 * and landing. Distances and durations are settled at take-off from the speed and from where the
 * track lays the landing piece, so the two flying loops only compare elapsed time with a fixed
 * length. The track's landing event leads to PlacePickups, which acts for head starts alone.
 * Within each flying step the character is moved first, and CommonTail then brings camera, metres
 * and track up to the new position.
 */
#include "world/Flypack.h"

#include "engine/Assets.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/InitAssets.h"
#include "foundation/PlayerInfo.h"
#include "run/Character.h"
#include "run/CharacterCamera.h"
#include "run/Game.h"
#include "run/GameStats.h"
#include "run/Running.h"
#include "run/SceneInstance.h"
#include "world/BoundJump.h"
#include "world/BoundJumpCoinManager.h"
#include "world/CoinLineManager.h"
#include "world/IPickup.h"
#include "world/InAirCoinsManager.h"
#include "world/SpringJump.h"
#include "world/TrackController.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(Flypack);

using engine::Vector3;

namespace {
float now() {
    return engine::Time::time();
}

// A phase of no length is over at once (and never divides by zero).
float Ratio(float elapsed, float duration) {
    return duration > 0 ? elapsed / duration : 1.0f;
}
} // namespace

Flypack* Flypack::Instance() {
    return SceneInstance<Flypack>();
}

void Flypack::describe(engine::Fields& f) {
    f("speedup", speedup)("flyHeight", flyHeight)("hitCeilingZPosition", hitCeilingZPosition);
    f("ceilingBrickExpolsion", ceilingBrickExpolsion)("coinOffset", coinOffset)("flyAheadDuration", flyAheadDuration);
    f("flyAfterDuration", flyAfterDuration)("stopBeforeLandingChunkDistance", stopBeforeLandingChunkDistance);
    f("characterChangeTrackLength", characterChangeTrackLength)("HeadstartPickupPrefab", HeadstartPickupPrefab);
}

// The pickup groups are made here once, hidden, and reused by later head starts.
void Flypack::Awake() {
    Bind();
    CreateHeadstartPickups();
}

void Flypack::Start() {
    Bind();
}

void Flypack::OnDestroy() {
    subscriptions_.Clear();
}

// May be called any number of times: it fills only references that are still empty, and the two
// hooked flags keep each event to one subscription. That is why Awake, Start, PlacePickups and
// Begin can all call it, whichever object exists first.
void Flypack::Bind() {
    if (!game) game = Game::Instance();
    if (!trackController) trackController = TrackController::Instance();
    if (!coinsManager) coinsManager = InAirCoinsManager::Instance();
    if (game && !gameHooked_) {
        gameHooked_ = true;
        subscriptions_ += game->OnStageMenuSequence.Subscribe([this] { OnStageMenuSequence(); });
    }
    if (trackController && !trackHooked_) {
        trackHooked_ = true;
        subscriptions_ += trackController->OnJetpackLandingLaid.Subscribe([this](float z) { PlacePickups(z); });
    }
}

void Flypack::BindCharacter() {
    // A known character means the other references are kept as they are, so InvalidateCache must
    // clear the character to force a new lookup.
    if (character) return;
    character = Character::Instance();
    characterController = character && character->characterController ? character->characterController.get()
                                                                      : Game::Charactercontroller();
    characterTransform =
        characterController ? characterController->transform() : (character ? character->transform() : nullptr);
    characterCamera = CharacterCamera::Instance();
}

void Flypack::InvalidateCache() {
    character = nullptr;
    characterController = nullptr;
    characterTransform = nullptr;
    characterCamera = nullptr;
}

// ---------------------------------------------------------------- head-start pickups

void Flypack::DestroyHeadstartPickups() {
    for (auto& group : HeadstartPickups) {
        if (group) engine::Destroy(group.get());
        group = nullptr;
    }
    // The lists refer to pickups inside the destroyed groups, so they go together with them.
    pickupLists.clear();
}

void Flypack::CreateHeadstartPickups() {
    if (!HeadstartPickupPrefab) return;
    // Removing the old groups first lets this be called again with another template without
    // leaving duplicates behind.
    DestroyHeadstartPickups();
    for (size_t i = 0; i < HeadstartPickups.size(); ++i) {
        engine::GameObject* go = engine::Instantiate(HeadstartPickupPrefab, transform());
        std::vector<engine::Ref<IPickup>> pickups;
        if (go) {
            for (IPickup* p : go->GetComponentsInChildren<IPickup>(true))
                pickups.emplace_back(p);
            go->SetActive(false);
        }
        // A list is added even when the instance could not be made, so that pickupLists[i] keeps
        // matching HeadstartPickups[i].
        pickupLists.push_back(std::move(pickups));
        HeadstartPickups[i] = go;
    }
}

void Flypack::PlacePickups(float z) {
    // An ordinary jetpack landing raises the same event but gets no pickups, so headStart must be
    // set before the pieces are laid.
    if (!headStart) return;
    Bind();
    std::vector<int> taken;
    for (size_t i = 0; i < HeadstartPickups.size(); ++i) {
        engine::GameObject* group = HeadstartPickups[i].get();
        if (!group || i >= pickupLists.size()) continue;
        // Over the lane of the same index, measured on the laid track.
        const int lane = static_cast<int>(i);
        // Without a track the lanes fall back to x = -20, 0 and 20.
        const float x = trackController ? trackController->GetPosition(trackController->GetTrackX(lane), z).x
                                        : 20.0f * static_cast<float>(lane) - 20.0f;
        group->SetActive(true);
        group->transform()->SetPosition({x, flyHeight - 5, z - 30});
        int b = 0;
        // Draws again until the index is new, so the lanes show different kinds. After 2 and 0 are
        // taken, only 1 is left for the last group. The loop can end because there are three
        // groups and three values to draw.
        do {
            b = engine::Random::Range(0, 3);
        } while (std::find(taken.begin(), taken.end(), b) != taken.end());
        taken.push_back(b);
        const auto& pickups = pickupLists[i];
        // A group too short for the drawn index shows nothing: the loop below deactivates all its
        // pickups and none is activated.
        if (b >= static_cast<int>(pickups.size()))
            engine::Log::Warning("A head-start pickup group holds fewer than three pickups.", group);
        for (int k = 0; k < static_cast<int>(pickups.size()); ++k)
            if (pickups[k] && k != b) pickups[k]->Deactivate();
        if (b < static_cast<int>(pickups.size()) && pickups[b]) pickups[b]->Activate();
    }
}

void Flypack::OnStageMenuSequence() {
    for (auto& group : HeadstartPickups)
        if (group) group->SetActive(false);
    // Coins laid ahead for a flight are returned even if that flight never reached its landing.
    if (coinsManager) coinsManager->ReleaseCoins();
    // A flight left for the menu (from the pause screen) must not fly on into the next run.
    if (isActive) {
        isActive = false;
        // The landing normally restores this; a flight cut short by the menu has to do it here.
        if (characterController) characterController->detectCollisions = true;
        OnStop.Raise();
    }
}

// ---------------------------------------------------------------- the flight

void Flypack::CommonTail(float dt) {
    if (characterCamera && characterTransform)
        characterCamera->UpdatePosition(characterTransform->position(), engine::Quaternion::identity(), dt, false);
    // Must follow the character's move in the same step, because the camera call above reads the
    // new position.
    if (game) {
        game->UpdateMeters();
        game->LayTrackChunks();
    }
}

engine::StepRoutine Flypack::Begin() {
    Bind();
    BindCharacter();
    if (!character || !game || !characterTransform) {
        engine::Log::Warning("The jetpack found no character or run controller; back to running.", gameObject());
        // Without its references the flight cannot start, so the run goes back to the running
        // state before anything has been changed.
        if (game) game->ChangeState(game->running.get());
        co_return;
    }

    // ---- take-off ----
    isActive = true;
    ceilingBroken_ = false;
    character->IsGrounded.SetValue(false);
    character->ResetOneway();
    GameStats& stats = GameStats::Instance();
    // A head start is not picked up on the track, so it does not count in this statistic.
    if (powerType != PropType::headstart) stats.SetPickedUpPowerups(stats.pickedUpPowerups() + 1);
    Powerup = stats.RegisterPowerup(powerType);
    if (game->attachment) game->attachment->PauseInFlypackMode();
    if (character->isStumbling) character->StopStumble();
    // The other high modes end here; the jetpack takes over their state.
    if (SpringJump* spring = SpringJump::Instance(); spring && spring->isActive) spring->Stop();
    // Both are stopped before the jetpack sets collisions, speed and camera, so that their own
    // ending cannot overwrite those values.
    if (BoundJump* bound = BoundJump::Instance(); bound && bound->isActive) bound->Stop();
    OnStart.Raise(headStart);
    if (CoinLineManager* lines = CoinLineManager::Instance()) lines->ClearTopLevelLines();
    if (BoundJumpCoinManager* arcs = BoundJumpCoinManager::Instance()) arcs->ClearTopLevelLines();
    // Controller collisions stay off until the landing, while the character's collider is off only
    // for the climb and returns for the cruise.
    if (characterController) characterController->detectCollisions = false;
    if (character->characterCollider) character->characterCollider->SetEnabled(false);
    // Read before the first move, since the climb blends from this height up to flyHeight.
    const float startY = characterTransform->position().y;

    float v = 0;
    float flightTime = 0;
    if (headStart) {
        v = PlayerInfo::Instance().GetPowerupSpeed(powerType);
        headStartSpeed = v;
        // A head start's duration includes the climb, a pickup's time does not. With 10 seconds
        // and a climb of 1.5, the head start cruises for 8.5 and asks for 10 seconds of track,
        // while the pickup asks for 11.5.
        flightTime = PlayerInfo::Instance().GetPowerupDuration(powerType) - flyAheadDuration;
    } else {
        v = game->currentLevelSpeed * speedup;
        flightTime = Powerup ? Powerup->timeLeft : 0;
    }
    flypackSpeed = v;

    if (v > 0) {
        const float z = characterTransform->position().z;
        flyAheadDistance = v * flyAheadDuration;
        const float wanted = v * (flightTime + flyAheadDuration);
        // The track answers with the distance to the landing piece, which need not equal the
        // wanted one. The flight follows this answer, so its real length can differ from the
        // timer.
        const float toLanding = trackController ? trackController->LayJetpackPieces(z, wanted) : wanted;
        flypackDistance = toLanding - stopBeforeLandingChunkDistance * game->NormalizedGameSpeed();
        // At speed 200 with the landing 2300 ahead, a stop distance of 50 and a normalised speed
        // of 1, the flight covers 2250. That takes 11.25 seconds, and less the climb of 1.5 the
        // cruise lasts 9.75.
        extendedFlyDuration = flypackDistance / v - flyAheadDuration;
        if (coinsManager)
            coinsManager->Spawn(z + flyAheadDistance + coinOffset, v * extendedFlyDuration - coinOffset, flyHeight);
        // HandleSwipe divides by this speed to time lane changes in the air.
        game->currentSpeed = v;
        OnFlyAheadStart.Raise();
        startTime = now();
        if (characterCamera) characterCamera->SetCameraTransition(CameraFollowMode::FlyUp, flyAheadDuration);

        // ---- climb ----
        float r = 0;
        do {
            // References can be cleared while the routine waits for a frame, so they are checked
            // again at the top of every step.
            if (!character || !characterTransform || !game) co_return;
            const float dt = engine::Time::deltaTime();
            r = Ratio(now() - startTime, flyAheadDuration);
            game->HandleControls();
            character->rolePosZ += v * dt;
            const Vector3 p = trackController ? trackController->GetPosition(character->rolePosX, character->rolePosZ)
                                              : Vector3{character->rolePosX, 0, character->rolePosZ};
            const float c = std::clamp(r, 0.0f, 1.0f);
            // Smoothstep makes the climb start and end gently. At r = 0.25, s is 0.156, so a climb
            // from 0 to 95 stands at about 15; at r = 0.5 it is exactly halfway.
            const float s = 3 * c * c - 2 * c * c * c;
            characterTransform->SetPosition(p + Vector3::up() * (startY + (flyHeight - startY) * s));
            OnFlyAheadUpdate.Raise(r);
            if (!ceilingBroken_ && characterTransform->position().y > hitCeilingZPosition &&
                character->isInsideRailvane) {
                // Limits the break-through to once per flight; take-off resets it.
                ceilingBroken_ = true;
                if (ceilingBrickExpolsion) {
                    ceilingBrickExpolsion->gameObject()->SetActive(true);
                    ceilingBrickExpolsion->Play();
                }
                character->ForceLeaveRailvane();
                if (InitAssets* assets = engine::FindObjectOfType<InitAssets>(true)) assets->ApplyFogColors(1);
            }
            if (characterCamera) characterCamera->InternalRailvaneExitCameraProgress = r;
            CommonTail(dt);
            co_await engine::NextFrame{};
        } while (r < 1);

        // ---- cruise ----
        OnFlyAheadEnd.Raise();
        // Coins and pickups are collected in flight.
        if (character && character->characterCollider) character->characterCollider->SetEnabled(true);
        // The cruise is timed from its own start, so the ratio begins again near 0.
        startTime = now();
        do {
            if (!character || !characterTransform || !game) co_return;
            const float dt = engine::Time::deltaTime();
            // A cruise of no length (a landing piece laid closer than the climb) counts as finished.
            r = Ratio(now() - startTime, extendedFlyDuration);
            // Raised on every step of the last fifth of the cruise, not just once, so subscribers
            // must cope with repeats.
            if (r > 0.8f && !activateHeadstart) OnHidTurboHeadstartButtons.Raise();
            game->HandleControls();
            character->rolePosZ += v * dt;
            const Vector3 p = trackController ? trackController->GetPosition(character->rolePosX, character->rolePosZ)
                                              : Vector3{character->rolePosX, 0, character->rolePosZ};
            // Height is now constant above the track point, with no blend left to apply.
            characterTransform->SetPosition(p + Vector3::up() * flyHeight);
            CommonTail(dt);
            co_await engine::NextFrame{};
        } while (r < 1);
    } else {
        // Without a speed there is no flight to make: the character lands where it took off.
        engine::Log::Warning("The jetpack has no speed for " + std::string(engine::EnumToString(powerType)) +
                                 "; it lands at once.",
                             gameObject());
        flyAheadDistance = flypackDistance = extendedFlyDuration = 0;
    }

    // ---- landing ----
    if (characterCamera) characterCamera->SetCameraTransition(CameraFollowMode::FlyDown, flyAfterDuration);
    // Cleared before OnStop so that a subscriber checking isActive already sees the flight as
    // over.
    isActive = false;
    OnStop.Raise();
    if (characterController) characterController->detectCollisions = true;
    if (coinsManager) coinsManager->ReleaseCoins();
    if (!game) co_return;
    // Moves internalStartTime back by a share of the ramp-up duration: with a duration of 100 and
    // a factor of 0.3 it becomes 30 earlier. Ordinary jetpack flights leave it alone.
    if (headStart)
        game->internalStartTime -=
            game->speed.rampUpDuration * PlayerInfo::Instance().GetPowerupLandSpeed(PropType::headstart);
    game->ChangeState(game->running.get());
    // The counterpart of PauseInFlypackMode at take-off.
    if (game->attachment) game->attachment->Resume();
}

void Flypack::HandleSwipe(SwipeDir swipeDir) {
    if (!character || !game) return;
    // A lane change covers a fixed length of track, so it gets quicker with speed: 60 at speed 200
    // takes 0.3 seconds. Swipes other than left and right do nothing in flight.
    const float duration = characterChangeTrackLength / game->currentSpeed;
    if (swipeDir == SwipeDir::Right)
        character->ChangeTrack(1, duration);
    else if (swipeDir == SwipeDir::Left)
        character->ChangeTrack(-1, duration);
}
