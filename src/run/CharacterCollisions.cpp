// The runner's contacts: special volumes, pickups, touchable objects, walls and the classification of obstacle hits.

#include "engine/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"
#include "foundation/Layers.h"
#include "run/Character.h"
#include "run/Game.h"
#include "run/ITouchByCharacter.h"
#include "world/ChestPickup.h"
#include "world/Helmet.h"
#include "world/IPickup.h"
#include "world/PickupParticles.h"
#include "world/TrackController.h"
#include "world/Wall.h"

#include <cmath>

using engine::Bounds;
using engine::Collider;

namespace {

// Keyed by instance id, so a second enter of the same collider overwrites its entry and one exit
// is enough to remove it.
void AddTo(Character::ColliderSet& set, Collider& c) {
    set[c.instanceId()] = engine::Ref<Collider>(&c);
}

// True when c was a member.
bool RemoveFrom(Character::ColliderSet& set, Collider& c) {
    // Exit handlers change a flag only on true, so a collider that was never recorded, such as a
    // one-way volume entered in jetpack mode, leaves the flags alone when it is left.
    return set.erase(c.instanceId()) > 0;
}

} // namespace

// Exact, case-sensitive match. None makes the enter handler keep the obstacle it remembered last.
Character::ObstacleType Character::ObstacleTypeByTag(std::string_view tag) {
    if (tag == "RollBarrier") return ObstacleType::RollBarrier;
    if (tag == "JumpBarrier") return ObstacleType::JumpBarrier;
    if (tag == "JumpHighBarrier") return ObstacleType::JumpHighBarrier;
    return ObstacleType::None;
}

// Gets lastHitTag from NotifyCriticalHit. A tag not listed here gives None, and the event is still
// raised with it.
Character::CriticalHitType Character::CriticalHitTypeByTag(std::string_view tag) {
    if (tag == "HitTrain") return CriticalHitType::Train;
    if (tag == "HitBarrier") return CriticalHitType::Barrier;
    if (tag == "HitMovingTrain") return CriticalHitType::MovingTrain;
    if (tag == "FallIntoWater") return CriticalHitType::FallIntoWater;
    if (tag == "HitBus") return CriticalHitType::Bus;
    if (tag == "HitMovingBus") return CriticalHitType::MovingBus;
    if (tag == "HitCar") return CriticalHitType::Car;
    if (tag == "HitMovingCar") return CriticalHitType::MovingCar;
    if (tag == "HitFlowerBed") return CriticalHitType::FlowerBed;
    return CriticalHitType::None;
}

// Sorts a contact by the first test that matches: volumes by tag, then pickups, touchables and
// walls by component, then the Default layer. What remains is an obstacle: a trigger is dealt with
// here, a solid one goes to ObstacleHit. The order matters, because an object that fits two tests
// gets only the first treatment.
void Character::OnCharacterColliderEnter(Collider& collider) {
    if (!game || !game->IsInGame.Value()) return;
    engine::GameObject* go = collider.gameObject();
    const std::string& tag = go->tag();
    const Bounds bounds = collider.bounds();

    if (tag == "Underpass") {
        AddTo(underpassColliders, collider);
        isInsideUnderpass = !underpassColliders.empty();
        return;
    }
    if (tag == "Railvane") {
        AddTo(railvaneColliders, collider);
        isInsideRailvane = !railvaneColliders.empty();
        // Three units below the top of the volume: a top at y = 10 gives 7. With overlapping
        // volumes the last one entered sets it, and leaving that one does not restore the earlier
        // value.
        railvaneMaxY = bounds.max().y - 3;
        return;
    }
    // A centre at x = 18 gives lround(0.9) + 1 = 2, and x = -20 gives 0. In jetpack mode the
    // volume is not recorded and goes through the tests below like any other object.
    if (tag == "OneWay" && !InJetpackMode()) {
        AddTo(onewayColliders, collider);
        isInOneway = !onewayColliders.empty();
        // The nearest lane: lanes are 20 apart with lane 1 at x = 0.
        onewayId = static_cast<int>(std::lround(bounds.center.x / 20.0f)) + 1;
        return;
    }
    if (tag == "Speedup") {
        AddTo(speedupColliders, collider);
        isInspeedup = !speedupColliders.empty();
        game->StartSpeedUp();
        return;
    }
    // Placed after the volumes, so their sets stay in step with the world even while other
    // contacts are switched off.
    if (stopColliding) return;
    // ObstacleHit uses layers without a null test. Both places in this file that fill
    // obstacleContacts pass through such a line first, so keep it ahead of them.
    if (!layers) layers = &Layers::Instance();
    const int layer = go->layer();
    if (layer == layers->KeepOnHelmet) return;

    if (auto* pickup = go->GetComponentInChildren<IPickup>()) {
        NotifyPickup(pickup);
        return;
    }
    if (auto* chest = go->GetComponent<ChestPickup>()) {
        NotifyPickupCheck(chest);
        return;
    }
    if (auto* touchable = go->GetComponent<ITouchByCharacter>()) {
        touchable->BeTouched();
        return;
    }
    if (auto* wall = go->GetComponent<Wall>()) {
        // Slot 0 is left, slot 1 any other direction; CanWallWithSwipeDir reads with the same
        // rule. A newer wall replaces the one held for its side.
        walls[wall->swipeDir == SwipeDir::Left ? 0 : 1] = wall;
        wall->OnTrigger();
        return;
    }

    if (layer == layers->Default) {
        if (!collider.isTrigger) return;
        // Only ever raises the flag: a controller that is not grounded leaves IsGrounded as it
        // was.
        if (characterController && characterController->isGrounded()) IsGrounded.SetValue(true);
        const ObstacleType type = ObstacleTypeByTag(tag);
        if (type != ObstacleType::None) {
            // Type and lane are kept for the exit handler, which reports a passed obstacle only if
            // both still match. Entering a JumpBarrier trigger in lane 1 and leaving it in lane 2
            // reports nothing.
            lastObstacleTriggerType = type;
            lastObstacleTriggerTrackIndex = trackIndex;
        }
        return;
    }

    const std::string& name = go->name();
    if (collider.isTrigger) {
        if (name == "bush" || name == "powerbox") {
            HandleStumble(StumbleType::Bush, StumbleHorizontalHit::Center, StumbleVerticalHit::Lower, name);
        } else if (name == "water") {
            // Must come before NotifyCriticalHit, which derives the kind of hit from this field.
            lastHitTag = tag;
            FallIntoWater();
            NotifyCriticalHit();
        } else {
            HandleStumble(StumbleType::Normal, StumbleHorizontalHit::Center, StumbleVerticalHit::Middle, name);
        }
        return;
    }
    // Stays a member until the exit, so RecheckObstacleContacts can judge the same contact again
    // without a new enter.
    AddTo(obstacleContacts, collider);
    ObstacleHit(collider);
}

// Judges all current solid contacts again. It walks a copy, since handlers run by a hit may add or
// remove contacts and so invalidate a walk over the set itself.
void Character::RecheckObstacleContacts() {
    std::vector<engine::Ref<Collider>> touched;
    for (auto& [id, ref] : obstacleContacts)
        touched.push_back(ref);
    for (auto& ref : touched) {
        // Tested before each contact, not once, because the hit before it may have ended the run.
        if (!game || !game->IsInGame.Value() || game->isDead || stopColliding) return;
        Collider* c = ref.get();
        if (!c || !c->isActiveAndEnabled()) continue;
        ObstacleHit(*c);
    }
}

// Looks for solid obstacles by an overlap query instead of waiting for an enter, and passes them
// to ObstacleHit under the same exclusions as the enter handler.
void Character::JudgeHoldingObstacles() {
    if (!game || !game->IsInGame.Value() || game->isDead || stopColliding || !characterCollider) return;
    if (!layers) layers = &Layers::Instance();
    const Bounds body = characterCollider->bounds();
    // The body and a little ahead of it: what holds the runner is right at its front.
    const engine::Vector3 half = body.extents + engine::Vector3(0, 0, 1);
    // Kept lists; the hits below may come back here, so the list of holders is taken while it is walked.
    std::vector<Collider*>& found = holdingFound_;
    // Growing the half depth by 1 and moving the centre 1 forward keeps the back face in place. A
    // body from z = 9 to 11 gives a box with centre 11 and half depth 2, so 9 to 13.
    engine::Physics::OverlapBoxNonAlloc(body.center + engine::Vector3(0, 0, 1), half, found,
                                        engine::Quaternion::identity(), engine::Physics::AllLayers,
                                        engine::QueryTriggerInteraction::Ignore);
    std::vector<engine::Ref<Collider>> holding = std::move(holding_);
    holding.clear();
    // The whole result is filtered before the first hit is handled: a nested call refills
    // holdingFound_, so found must not be read after this loop.
    for (Collider* c : found) {
        engine::GameObject* go = c ? c->gameObject() : nullptr;
        // Leaves out the runner's own object and everything attached below it.
        if (!go || go->transform() == transform() || go->transform()->IsChildOf(transform())) continue;
        const int layer = go->layer();
        if (layer == layers->Default || layer == layers->KeepOnHelmet || layer == layers->Character) continue;
        if (go->GetComponentInChildren<IPickup>() || go->GetComponent<ChestPickup>() ||
            go->GetComponent<ITouchByCharacter>() || go->GetComponent<Wall>())
            continue;
        holding.emplace_back(c);
    }
    for (auto& ref : holding) {
        if (!game->IsInGame.Value() || game->isDead || stopColliding) break;
        if (Collider* c = ref.get(); c && c->isActiveAndEnabled()) {
            // The enter may never have been reported for this one. If it was, adding it again
            // changes nothing.
            AddTo(obstacleContacts, *c);
            ObstacleHit(*c);
        }
    }
    // Gives the list back so its storage is reused by the next call.
    holding_ = std::move(holding);
}

// Decides in a fixed order: track bounds, side hit, corner hit, head-on. Each stage returns, so a
// later one may rely on the earlier ones having been ruled out.
void Character::ObstacleHit(Collider& collider) {
    engine::GameObject* go = collider.gameObject();
    const std::string& tag = go->tag();
    const std::string& name = go->name();
    lastHitTag = tag;

    // The left bound pushes one lane up, the right bound one lane down, with no stumble. In
    // jetpack mode these tags are judged like ordinary obstacles.
    if (!InJetpackMode()) {
        if (tag == "HitLeftBoundSide") {
            ChangeTrack(+1, 0.2f);
            forceToOneway = true;
            return;
        }
        if (tag == "HitRightBoundSide") {
            ChangeTrack(-1, 0.2f);
            forceToOneway = true;
            return;
        }
    }

    const ImpactX impactX = GetImpactX(collider);
    const ImpactY impactY = GetImpactY(collider);
    const ImpactZ impactZ = GetImpactZ(collider);
    const Bounds obstacle = collider.bounds();
    const float x = transform()->position().x;
    // With the obstacle's centre at x = 20 and the runner at x = 8, trackMovement 1 is towards it
    // and -1 is away. Exactly equal x counts as towards, even without a lane change.
    const bool movingTowards = (x < obstacle.center.x && trackMovement == 1) ||
                               (x > obstacle.center.x && trackMovement == -1) || x == obstacle.center.x;
    const bool bounceOnly = go->layer() == layers->HitBounceOnly;
    const float bodyZ = characterCollider ? characterCollider->bounds().center.z : transform()->position().z;

    // Side hit: beside the obstacle, or at its front while already level with it and moving into it.
    const bool side =
        impactZ == ImpactZ::Middle || (impactZ == ImpactZ::Before && bodyZ >= obstacle.min().z && movingTowards);
    // Level with its middle and not changing lanes, the runner is not beside the obstacle but in it (it came down
    // into it from above): a head-on hit, or it would stay pressed against it for good.
    const bool inside = side && impactX == ImpactX::Middle && trackMovement == 0;
    if (side && !inside) {
        // Sends the runner back the way it came. If impactX is Middle, this is the whole reaction:
        // neither stumble below applies.
        if (trackMovement != 0) ChangeTrack(-trackMovement, OnTutorialTrack() ? 0.2f : 0.5f);
        if (impactX == ImpactX::Right)
            HandleStumble(StumbleType::Normal, StumbleHorizontalHit::Right, StumbleVerticalHit::Middle, name);
        else if (impactX == ImpactX::Left)
            HandleStumble(StumbleType::Normal, StumbleHorizontalHit::Left, StumbleVerticalHit::Middle, name);
        return;
    }

    // Corner hit while changing lanes.
    if (impactX != ImpactX::Middle && trackMovement != 0) {
        // impactZ is Before or After here, since Middle with an impact off the centre has already
        // returned as a side hit.
        bool stumbled = false;
        if (impactZ == ImpactZ::Before && movingTowards) {
            if (tag == "HitMovingTrain") {
                HitByTrainSequence();
                NotifyCriticalHit();
            } else if (bounceOnly) {
                HandleStumble(StumbleType::Normal, StumbleHorizontalHit::Center, StumbleVerticalHit::Lower, name);
                stumbled = true;
            } else {
                ForceChangeTrack(-trackMovement, 0.5f, false);
            }
        } else if (bounceOnly) {
            // stumbled is still false on this path, so the corner stumble below follows as the
            // single one for this contact.
            ForceChangeTrack(-trackMovement, 0.5f, false);
        }
        // A bounce-only object raises one stumble per contact: a second one would count as a stumble while
        // stumbling and kill the runner.
        if (bounceOnly && stumbled) return;
        if (impactX == ImpactX::Right)
            HandleStumble(StumbleType::Normal, StumbleHorizontalHit::RightCorner, StumbleVerticalHit::Middle, name);
        else if (impactX == ImpactX::Left)
            HandleStumble(StumbleType::Normal, StumbleHorizontalHit::LeftCorner, StumbleVerticalHit::Middle, name);
        return;
    }

    // Head-on.
    if (impactZ != ImpactZ::Before && !inside) return;
    // A low overlap returns before NotifyCriticalHit, so it costs a stumble but is not reported as
    // critical.
    if (impactY == ImpactY::Lower) {
        // A launch speed v rises v * v / (2 * gravity), so 16 * gravity under the root gives 8 for
        // any gravity.
        verticalSpeed = std::sqrt(16 * gravity); // a hop of height 8 over the low part
        HandleStumble(StumbleType::Normal, StumbleHorizontalHit::Center, StumbleVerticalHit::Lower, name);
        return;
    }
    if (tag == "HitMovingTrain")
        HitByTrainSequence();
    else
        HandleStumble(StumbleType::Normal, StumbleHorizontalHit::Center,
                      impactY == ImpactY::Middle ? StumbleVerticalHit::Middle : StumbleVerticalHit::Upper, name);
    NotifyCriticalHit();
}

void Character::OnCharacterColliderExit(Collider& collider) {
    // No in-game test: the sets must not keep members when a run ends inside a volume.
    RemoveFrom(obstacleContacts, collider);
    const std::string& tag = collider.gameObject()->tag();
    if (tag == "Underpass") {
        if (RemoveFrom(underpassColliders, collider)) isInsideUnderpass = !underpassColliders.empty();
        return;
    }
    if (tag == "Railvane") {
        if (RemoveFrom(railvaneColliders, collider)) isInsideRailvane = !railvaneColliders.empty();
        return;
    }
    if (tag == "Speedup") {
        if (RemoveFrom(speedupColliders, collider)) isInspeedup = !speedupColliders.empty();
        return;
    }
    if (tag == "OneWay") {
        // Leaving the last volume clears both flags, which also ends the force set at a track
        // bound in ObstacleHit.
        if (RemoveFrom(onewayColliders, collider)) isInOneway = forceToOneway = !onewayColliders.empty();
        return;
    }
    const ObstacleType type = ObstacleTypeByTag(tag);
    if (type == lastObstacleTriggerType && lastObstacleTriggerTrackIndex == trackIndex) OnPassedObstacle.Raise(type);
    // Unlike the event above, this one does not depend on the lane or on the remembered trigger.
    if (type == ObstacleType::RollBarrier) OnRollGuard.Raise();
}

// Callers must have set lastHitTag for the current hit, or the event carries the kind of an
// earlier one.
void Character::NotifyCriticalHit() {
    if (OnCriticalHit.empty()) return;
    OnCriticalHit.Raise(CriticalHitTypeByTag(lastHitTag));
}

// An active helmet swaps the hit event for the jump event. The critical hit is raised separately
// by the callers, in both cases.
void Character::HitByTrainSequence() {
    if (helmet && helmet->IsActive())
        OnJumpIfHitByTrain.Raise();
    else
        OnHitByTrain.Raise();
}

void Character::FallIntoWater() {
    if (helmet && helmet->IsActive())
        OnJumpIfHitByTrain.Raise();
    else
        OnFallIntoWater.Raise();
}

void Character::NotifyPickup(IPickup* pickup) {
    if (pickup) pickup->NotifyPickup(CharacterPickupParticleSystem.get());
}

void Character::NotifyPickupCheck(ChestPickup* chest) {
    if (chest) chest->NotifyPickup(CharacterPickupParticleSystem.get());
}

// ---------------------------------------------------------------- impact tests

namespace {
Bounds BodyBounds(const Character& c) {
    // Without a collider the body shrinks to a point at the transform; GetImpactY then sees height
    // 0 and answers Middle.
    if (c.characterCollider) return c.characterCollider->bounds();
    return Bounds(c.transform()->position(), engine::Vector3{});
}
} // namespace

// m is the middle of the shared x range, measured from the obstacle's left edge; w is a fixed edge
// strip. With w = 6 and an obstacle from 0 to 18, a body from 14 to 20 shares 14 to 18, so m = 16
// > 12: Right. An obstacle narrower than 2 * w has no Middle, and Right is tested first.
Character::ImpactX Character::GetImpactX(const Collider& collider) const {
    const Bounds c = BodyBounds(*this);
    const Bounds o = collider.bounds();
    const float m = (std::max(c.min().x, o.min().x) + std::min(c.max().x, o.max().x)) / 2 - o.min().x;
    const float w = 0.33f * ColliderTrackWidth;
    if (m > o.size().x - w) return ImpactX::Right;
    if (m >= w) return ImpactX::Middle;
    return ImpactX::Left;
}

// Measured on the runner's body, not the obstacle. For a body from y = 0 to 10, an obstacle from 0
// to 4 gives r = 0.2, Lower; one from 6 to 20 gives 0.8, Upper.
Character::ImpactY Character::GetImpactY(const Collider& collider) const {
    const Bounds c = BodyBounds(*this);
    const Bounds o = collider.bounds();
    const float height = c.size().y;
    // Keeps the division below from a zero height.
    if (!(height > 0)) return ImpactY::Middle;
    const float r = ((std::max(c.min().y, o.min().y) + std::min(c.max().y, o.max().y)) / 2 - c.min().y) / height;
    if (r < 0.33f) return ImpactY::Lower;
    if (r < 0.66f) return ImpactY::Middle;
    return ImpactY::Upper;
}

// Uses the transform's z, not the body's bounds. With a tolerance of 5, an obstacle from 100 to
// 120 is Before up to 105, Middle to 110 and After beyond, as its back half counts as behind. One
// from 100 to 160 is Middle until 155. After is tested first, so a very short obstacle has no
// Middle.
Character::ImpactZ Character::GetImpactZ(const Collider& collider) const {
    const float z = transform()->position().z;
    const Bounds o = collider.bounds();
    const float depth = o.max().z - o.min().z;
    const float back = depth <= 30 ? depth / 2 : stumbleCornerTolerance;
    if (z > o.max().z - back) return ImpactZ::After;
    if (z >= o.min().z + stumbleCornerTolerance) return ImpactZ::Middle;
    return ImpactZ::Before;
}

// ---------------------------------------------------------------- walls and special volumes

Wall* Character::CanWallWithSwipeDir(SwipeDir dir) const {
    if (!characterController || !characterController->isGrounded()) return nullptr;
    Wall* wall = walls[dir == SwipeDir::Left ? 0 : 1].get();
    // The exit handler does not clear walls, so a stored wall may already lie behind; the position
    // test rules it out.
    if (wall && wall->Bounds().Contains(transform()->position())) return wall;
    return nullptr;
}

void Character::WallEndWithSwipeDir(SwipeDir dir) {
    if (dir == SwipeDir::Left) {
        walls[0] = nullptr;
        walls[1] = nullptr;
    } else {
        walls[1] = nullptr;
    }
}

void Character::ResetWalls() {
    for (auto& wall : walls) {
        if (!wall) continue;
        // Must happen before the slot is emptied, as the wall is reached through it.
        if (wall->bCollider) wall->bCollider->SetEnabled(true);
        wall = nullptr;
    }
}

// Late exits of the cleared colliders find no member and change nothing. onewayId keeps its last
// value, so read it only while isInOneway is true.
void Character::ResetOneway() {
    onewayColliders.clear();
    isInOneway = false;
    forceToOneway = false;
}

// Drops the volumes without waiting for their exits; railvaneMaxY keeps its old value.
void Character::ForceLeaveRailvane() {
    railvaneColliders.clear();
    isInsideRailvane = false;
}
