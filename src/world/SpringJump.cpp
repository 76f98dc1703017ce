/*
 * Carries the character along a fixed arc over jumpDistance, with rows of coins on the way and a
 * reward box past the end. Begin takes off, places coins and box, starts a CleanUp routine for
 * this jump and then moves the character once per frame. EndSpring closes the arc, either on
 * reaching endZ_ or on a down swipe. CleanUp outlives the arc, so several can wait at once; the
 * jump's serial number in boxOwner_ tells which of them may hide the single shared box.
 * ClearAllJumps drops all of this when the game goes to the menu or an intro run.
 */
#include "world/SpringJump.h"

#include "engine/Assets.h"
#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/physics/CharacterController.h"
#include "progression/Upgrades.h"
#include "run/Character.h"
#include "run/CharacterCamera.h"
#include "run/Game.h"
#include "run/Running.h"
#include "run/SceneInstance.h"
#include "world/CoinLineManager.h"
#include "world/IPickup.h"
#include "world/JumpCoinsManager.h"
#include "world/TrackController.h"
#include "world/TrackObject.h"

#include <algorithm>

ENGINE_REGISTER_COMPONENT(SpringJump);

using engine::Vector3;

void SpringJump::MovementCurve::describe(engine::Fields& f) {
    f("curve", curve);
}

void SpringJump::pickupWeight::describe(engine::Fields& f) {
    f("pickupName", pickupName)("type", type);
}

SpringJump* SpringJump::Instance() {
    return SceneInstance<SpringJump>();
}

void SpringJump::describe(engine::Fields& f) {
    f("jumpHeight", jumpHeight)("jumpCurve", jumpCurve)("jumpDistance", jumpDistance);
    f("characterChangeTrackLength", characterChangeTrackLength)("fadeInPosition", fadeInPosition);
    f("hangtimePosition", hangtimePosition)("rows", rows)("startRowPosition", startRowPosition);
    f("endRowPosition", endRowPosition)("mysteryBoxPrefab", mysteryBoxPrefab)("weightList", weightList);
    f("willShowPickup", willShowPickup);
}

void SpringJump::Awake() {
    // A jump's clean-up outlives it by a little: a few at once at most, kept off the heap mid-run.
    cleanUps_.reserve(4);
    Bind();
    BindCharacter();
    CreateMysteryBox();
}

void SpringJump::Bind() {
    ArcJumpState::Bind();
    if (!coinLineManager) coinLineManager = CoinLineManager::Instance();
    // Fetched on every call, not only when empty, so the pointer is good again after
    // InvalidateCache has cleared it.
    coinsManager = &JumpCoinsManager::Instance();
}

void SpringJump::HookGame(Game& g) {
    subscriptions_ += g.OnStageMenuSequence.Subscribe([this] { ClearAllJumps(); });
    subscriptions_ += g.OnIntroRun.Subscribe([this] { ClearAllJumps(); });
}

void SpringJump::InvalidateCache() {
    ArcJumpState::InvalidateCache();
    coinsManager = nullptr;
}

float SpringJump::Height(float t) const {
    // Takes progress along the jump, 0 at take-off and 1 at the end. Coins, box and character all
    // use it, which keeps the coins on the character's path.
    return jumpCurve.curve.Evaluate(t) * jumpHeight;
}

// ---------------------------------------------------------------- the reward box

void SpringJump::CreateMysteryBox() {
    if (!mysteryBoxPrefab) return;
    // Begin may call this again when the draw list is empty, so the earlier box has to go first.
    if (mysteryBox) engine::Destroy(mysteryBox.get());
    // Made far below the track as a child of this object, and moved into place only when a jump
    // uses it.
    engine::GameObject* box =
        engine::Instantiate(mysteryBoxPrefab, {0, -200, 0}, engine::Quaternion::identity(), transform());
    mysteryBox = box;
    // Both lists refer to pickups of the old box, so they are emptied even if no new box could be
    // made.
    list.clear();
    weightedList.clear();
    if (!box) return;
    for (IPickup* p : box->GetComponentsInChildren<IPickup>(true))
        list.emplace_back(p);
    // Only what matches a name is written, so every entry can be drawn.
    for (const pickupWeight& entry : weightList) {
        const auto it = Upgrades::upgrades.find(entry.type);
        if (it == Upgrades::upgrades.end()) {
            engine::Log::Warning("The spring jump's reward \"" + entry.pickupName +
                                     "\" has no upgrade entry; it is "
                                     "never drawn.",
                                 gameObject());
            continue;
        }
        // The weight becomes a number of copies: weights 3 and 1 give four entries, so an even
        // draw picks the first pickup three times in four. A weight of 0 adds none.
        for (const auto& p : list)
            if (p && p->gameObject()->name() == entry.pickupName)
                for (int k = 0; k < it->second.spawnProbability; ++k)
                    weightedList.push_back(p);
    }
    box->SetActive(false);
    // Zero means that no jump holds the box.
    boxOwner_ = 0;
}

// ---------------------------------------------------------------- the jump

engine::StepRoutine SpringJump::Begin() {
    Bind();
    // The arc turns the character's collisions off, so it needs the controller as well.
    if (!BindCharacter() || !characterController || !game) {
        isActive = false;
        engine::Log::Warning("The spring jump found no character; back to running.", gameObject());
        // A state whose routine ended would hold the run still.
        if (game) game->ChangeState(game->running.get());
        co_return;
    }

    // ---- take-off ----
    reachedHangtime = false;
    TakeOff();
    // The character passes through everything during the arc. EndSpring and ClearAllJumps both
    // switch collisions back on, and any new way of ending the jump must do so too.
    characterController->detectCollisions = false;
    OnStart.Raise();

    startPoint_ = characterTransform->position();
    // Identifies this jump to its CleanUp, which compares it with boxOwner_ later.
    const int jump = ++jumpSerial_;
    engine::BlockVector<engine::Ref<TrackObject>> jumpCoins;
    if (rows > 0)
        for (int i = 0; i < endRowPosition; ++i) {
            // Both limits are left out: with start 2, end 10 and 20 rows, rows 3 to 9 are placed.
            // Row 3 then lies at progress 0.15, which is 90 units along a jump of 600.
            if (i <= startRowPosition) continue;
            const float progress = static_cast<float>(i) / static_cast<float>(rows);
            coinsManager->placeRow(startPoint_.z + jumpDistance / static_cast<float>(rows) * i, Height(progress),
                                   jumpCoins);
        }
    const int lane = engine::Random::Range(0, 3);
    endZ_ = startPoint_.z + jumpDistance;
    // Handles of finished clean-ups are dropped before the new one is added, so the list doesn't
    // grow with the number of jumps.
    std::erase_if(cleanUps_, [](const engine::RoutineHandle& h) { return h.done(); });
    // The coins move into the routine, which must own them because it goes on after Begin has
    // ended; jumpCoins is not to be used below this line.
    cleanUps_.push_back(StartRoutine(CleanUp(jump, endZ_, std::move(jumpCoins))));

    if (mysteryBox && willShowPickup) {
        if (weightedList.empty() && !weightList.empty()) CreateMysteryBox(); // the table may have loaded late
        if (weightedList.empty()) {
            engine::Log::Warning("The spring jump's reward box has no pickup to draw.", gameObject());
        } else {
            // Without a track controller lanes 0, 1 and 2 fall at x = -20, 0 and 20.
            const float x = trackController ? trackController->GetPosition(trackController->GetTrackX(lane), endZ_).x
                                            : 20.0f * static_cast<float>(lane) - 20.0f;
            mysteryBox->transform()->SetPosition({x, Height(1), endZ_ + 20});
            mysteryBox->SetActive(true);
            // Taking the box over makes the CleanUp of an earlier jump leave it alone, so it isn't
            // hidden while this jump needs it.
            boxOwner_ = jump;
            IPickup* drawn =
                weightedList[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(weightedList.size())))]
                    .get();
            // All pickups are deactivated before the drawn one is activated, because the drawn one
            // is in this list as well.
            for (const auto& p : list)
                if (p) p->Deactivate();
            if (drawn) drawn->Activate();
        }
    }
    // Held for the whole arc, so a change in the game's speed during the jump has no effect on it.
    speed_ = game->currentSpeed;
    if (characterCamera) {
        characterCamera->SetCameraTransition(CameraFollowMode::SpringUp, 1);
        characterCamera->StartPostionY = characterCameraTransform ? characterCameraTransform->position().y : 0;
    }

    // ---- the arc, one step per frame from this one on ----
    for (;;) {
        if (!character || !characterTransform || !game) co_return;
        // Tested before the step, so the last step may go slightly past endZ_ and the jump ends on
        // the following frame.
        if (character->rolePosZ >= endZ_) {
            EndSpring();
            co_return;
        }
        // Swipes are handled before the move. If one ends the jump, the test below must come
        // before anything else, or this routine would put the character back on the arc after the
        // state has changed.
        game->HandleControls();
        if (!isActive) co_return; // a down swipe ended it
        const float dt = engine::Time::deltaTime();
        character->rolePosZ += speed_ * dt;
        // Progress comes from distance, not time: a start at z 1000, a jump of 600 and a position
        // of 1150 give 0.25. A distance of zero or less counts as finished, which avoids the
        // division.
        const float t = jumpDistance > 0 ? (character->rolePosZ - startPoint_.z) / jumpDistance : 1.0f;
        const Vector3 p = trackController ? trackController->GetPosition(character->rolePosX, character->rolePosZ)
                                          : Vector3{character->rolePosX, 0, character->rolePosZ};
        Vector3 position = p + Vector3::up() * Height(t);
        if (t <= fadeInPosition) {
            // Blends from the take-off height into the arc, so a character that starts above or
            // below it doesn't snap. With fadeInPosition 0.1, progress 0.05 puts it halfway
            // between the two heights.
            const float a = fadeInPosition > 0 ? std::clamp(t / fadeInPosition, 0.0f, 1.0f) : 1.0f;
            position.y = startPoint_.y + a * (position.y - startPoint_.y);
        }
        // The flag lets the event fire once per jump, on the first step past the mark.
        if (!reachedHangtime && t > hangtimePosition) {
            OnHangtime.Raise();
            reachedHangtime = true;
        }
        characterTransform->SetPosition(position);
        if (characterCamera) {
            // Set before UpdatePosition, so the camera has this frame's progress when it moves.
            characterCamera->currentSpringProgress = t;
            characterCamera->UpdatePosition(position, engine::Quaternion::identity(), dt, false);
        }
        game->UpdateMeters();
        game->LayTrackChunks();
        co_await engine::NextFrame{};
    }
}

void SpringJump::EndSpring() {
    Stop();
    if (characterController) characterController->detectCollisions = true;
    if (!game) return;
    // Set before the state change, so the flag is already there when the running state takes over.
    if (game->running) game->running->transitionFromPogostick = true;
    game->ChangeState(game->running.get());
    // Written after the state change, so this value, worked out for a jump height of 0, replaces
    // whatever vertical speed was there.
    if (character) character->verticalSpeed = character->CalculateJumpVerticalSpeed(0);
    if (game->attachment) game->attachment->Resume();
    reachedHangtime = false;
}

void SpringJump::HandleSwipe(SwipeDir swipeDir) {
    if (!character || !game) return;
    switch (swipeDir) {
    case SwipeDir::Down:
        if (!isActive) return;
        // The arc is closed first, so the roll begins with collisions on and the state change
        // already requested.
        EndSpring();
        character->Roll();
        break;
    case SwipeDir::Left:
        // The change takes length divided by current speed, so it covers the same stretch of track
        // at any speed.
        character->ChangeTrack(-1, characterChangeTrackLength / game->currentSpeed);
        break;
    case SwipeDir::Right:
        character->ChangeTrack(1, characterChangeTrackLength / game->currentSpeed);
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------- clean-up

engine::Routine SpringJump::CleanUp(int jump, float endZ, engine::BlockVector<engine::Ref<TrackObject>> coins) {
    for (;;) {
        // Falls back to the scene's character if the stored reference is empty. With no character
        // at all there is nothing to wait for, and the coins are released at once; otherwise they
        // stay until 100 units past the end.
        const Character* c = character ? character.get() : Character::Instance();
        if (!c || c->rolePosZ >= endZ + 100) break;
        co_await engine::NextFrame{};
    }
    JumpCoinsManager::Instance().ReleaseCoins(coins);
    // A later jump that took the box keeps it.
    if (boxOwner_ != jump) co_return;
    boxOwner_ = 0;
    if (mysteryBox) mysteryBox->SetActive(false);
    // Undoes the single-pickup choice, so the hidden box is left with all its pickup objects
    // switched on for the next jump.
    for (const auto& p : list)
        if (p) p->gameObject()->SetActive(true);
}

void SpringJump::ClearAllJumps() {
    // The waiting routines are stopped first, so none of them wakes later and touches coins or a
    // box that already belong to another jump.
    for (auto& h : cleanUps_)
        h.Stop();
    cleanUps_.clear();
    JumpCoinsManager::Instance().ReleaseCoins();
    boxOwner_ = 0;
    if (mysteryBox) mysteryBox->SetActive(false);
    for (const auto& p : list)
        if (p) p->gameObject()->SetActive(true);
    // A jump left for the menu (from the pause screen) must not go on into the next run.
    if (isActive) {
        // Cleared before OnStop is raised, so listeners find the jump already inactive and
        // collisions restored.
        isActive = false;
        if (characterController) characterController->detectCollisions = true;
        OnStop.Raise();
    }
    reachedHangtime = false;
}
