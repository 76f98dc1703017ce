/*
 * Listens to the character's events and adds each one to the run's statistics. Start looks up the
 * statistics and the character once, then subscribes one handler per event and keeps the
 * subscriptions in subs_. Most handlers raise a counter in GameStats by one, some choosing it by
 * track, obstacle or hit type. Stumbles take another path: StumbleTarget turns the collider's name
 * into a mission target, which goes straight to TasksManager.
 */
#include "progression/CharacterStats.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "progression/TasksManager.h"
#include "run/Character.h"
#include "run/GameStats.h"

ENGINE_REGISTER_COMPONENT(CharacterStats);

// Names are compared exactly and anything unlisted counts as a train, so "bush" gives BumpBush but
// "Bush" gives BumpTrain. A new kind of obstacle therefore needs its own line here, or its
// stumbles will advance train missions.
TaskTarget CharacterStats::StumbleTarget(const std::string& name) {
    if (name == "blocker_standard" || name == "blocker_jump" || name == "blocker_roll") return TaskTarget::BumpBarrier;
    if (name == "bush" || name == "powerbox") return TaskTarget::BumpBush;
    if (name == "lightSignal") return TaskTarget::BumpLightSignal;
    if (name == "side" || name == "collider") return TaskTarget::none;
    return TaskTarget::BumpTrain;
}

void CharacterStats::Start() {
    stats = &GameStats::Instance();
    character = gameObject()->GetComponent<Character>();
    // Without a Character on the same object nothing is subscribed, and this component counts
    // nothing.
    if (!character) return;
    // The handlers capture these local pointers, not this, so later changes to the stats or
    // character fields do not redirect them. Both objects must outlive the subscriptions.
    GameStats* s = stats;
    Character* c = character;
    subs_.push_back(c->OnChangeTrack.Subscribe([s](auto) { ++s->trackChanges; }));
    subs_.push_back(c->OnJump.Subscribe([s] { s->SetJumps(s->jumps() + 1); }));
    // Each roll raises the total and, for tracks 0, 1 and 2, also the left, centre or right count.
    // With any other track index only the total grows, so the three need not add up to it.
    subs_.push_back(c->OnRoll.Subscribe([s, c] {
        s->SetRolls(s->rolls() + 1);
        switch (c->trackIndex) {
        case 0:
            s->SetRollsLeftTrack(s->rollsLeftTrack() + 1);
            break;
        case 1:
            s->SetRollsCenterTrack(s->rollsCenterTrack() + 1);
            break;
        case 2:
            s->SetRollsRightTrack(s->rollsRightTrack() + 1);
            break;
        default:
            break;
        }
    }));
    subs_.push_back(c->OnPassedObstacle.Subscribe([s](Character::ObstacleType type) {
        switch (type) {
        // A high barrier counts twice, once among all jumped barriers and once in its own counter;
        // a plain JumpBarrier raises only the first.
        case Character::ObstacleType::JumpHighBarrier:
            s->SetJumpBarrier(s->jumpBarrier() + 1);
            ++s->jumpHighBarrier;
            break;
        case Character::ObstacleType::RollBarrier:
            s->SetRollUnderBarrier(s->rollUnderBarrier() + 1);
            break;
        case Character::ObstacleType::JumpBarrier:
            s->SetJumpBarrier(s->jumpBarrier() + 1);
            break;
        case Character::ObstacleType::None:
            break;
        }
    }));
    subs_.push_back(c->OnJumpOverTrain.Subscribe([s] { s->SetJumpsOverTrains(s->jumpsOverTrains() + 1); }));
    subs_.push_back(c->OnJumpOverBus.Subscribe([s] { s->SetJumpsOverBuses(s->jumpsOverBuses() + 1); }));
    subs_.push_back(c->OnJumpOverCar.Subscribe([s] { s->SetJumpsOverCars(s->jumpsOverCars() + 1); }));
    // Each critical hit raises exactly one counter, and None raises nothing. Moving and standing
    // vehicles are counted apart, so a moving train does not add to trainHit.
    subs_.push_back(c->OnCriticalHit.Subscribe([s](Character::CriticalHitType type) {
        using H = Character::CriticalHitType;
        switch (type) {
        case H::Train:
            s->SetTrainHit(s->trainHit() + 1);
            break;
        case H::Barrier:
            s->SetBarrierHit(s->barrierHit() + 1);
            break;
        case H::MovingTrain:
            s->SetMovingTrainHit(s->movingTrainHit() + 1);
            break;
        case H::FallIntoWater:
            ++s->fallIntoWater;
            break;
        case H::Bus:
            s->SetBusHit(s->busHit() + 1);
            break;
        case H::MovingBus:
            s->SetMovingBusHit(s->movingBusHit() + 1);
            break;
        case H::Car:
            s->SetCarHit(s->carHit() + 1);
            break;
        case H::MovingCar:
            s->SetMovingCarHit(s->movingCarHit() + 1);
            break;
        case H::FlowerBed:
            s->SetFlowerBedHit(s->flowerBedHit() + 1);
            break;
        case H::None:
            break;
        }
    }));
    // This handler needs only the collider's name, the fourth argument, and does not touch
    // GameStats. Side and plain "collider" stumbles map to none and are not reported.
    subs_.push_back(c->OnStumble.Subscribe([](auto, auto, auto, const std::string& name) {
        const TaskTarget target = StumbleTarget(name);
        if (target != TaskTarget::none) TasksManager::Instance().PlayerDidThis(target, 1, -1);
    }));
}
