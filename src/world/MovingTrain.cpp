/*
 * Drives a train body from the gap between runner and anchor, with optional braking, a looping
 * pass sound and animations that start at a set distance. Awake prepares the collider, the
 * animations and the audio source; OnActivate resets the per-activation flags that Step then
 * consumes. Step runs the base motion first and afterwards decides whether the train has stopped,
 * and LateUpdate copies the result to childFollow.
 */
#include "world/MovingTrain.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/Registry.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/BoxCollider.h"
#include "run/Game.h"

ENGINE_REGISTER_COMPONENT(MovingTrain);

void MovingTrain::describe(engine::Fields& f) {
    MovingO::describe(f);
    f("trainType", type)("halfLengthOfEachSection", halfLengthOfEachSection)("willStop", willStop);
    f("distanceWhenStop", distanceWhenStop)("trainCount", trainCount)("trianPassClip", trianPassClip);
    f("childFollow", childFollow)("distanceWhenAnimation", distanceWhenAnimation);
}

// Zero means the body has reached its anchor, which happens while the runner is still
// distanceWhenStop units short of it.
float MovingTrain::Distance() const {
    return ownZ() - RunnerZ() - static_cast<float>(distanceWhenStop);
}

float MovingTrain::Speed() {
    // A braking train scales its speed down over the last 500 units: with speed 1 and a distance
    // of 250 the factor is 0.5, so the body sits 125 ahead of the anchor. Past zero the clamp
    // holds the factor at 0.
    const float c = willStop ? speed * engine::Mathf::Clamp(Distance() / 500.0f, 0.0f, 1.0f) : curSpeed;
    curSpeed = engine::Mathf::Clamp(c, 0.0f, speed);
    return curSpeed;
}

void MovingTrain::Init() {
    // Guards against a second call, which would otherwise reset a train already under way.
    if (isInitialized) return;
    isInitialized = true;
    hasStopped = false;
    curSpeed = speed;
}

void MovingTrain::Awake() {
    MovingO::Awake();
    // The box stays on the anchor while the body moves. With distanceWhenStop 0 and no braking, a
    // body point at local z p meets the runner p / (speed + 1) from the anchor, so size and centre
    // shrink by that divisor. At speed 1, trainCount 3 and sections of 30, the centre is (90 + 1)
    // / 2 = 45.5.
    if (type == Type::Along && Collider) {
        engine::Vector3 size = Collider->size;
        size.z /= speed + 1;
        Collider->size = size;
        Collider->center = {0, Collider->center->y,
                            (trainCount * static_cast<float>(halfLengthOfEachSection) + 1) / (speed + 1)};
    }
    anims.clear();
    for (engine::Animation* a : GetComponentsInChildren<engine::Animation>(true)) {
        a->SetEnabled(false);
        anims.emplace_back(a);
    }
    if (trianPassClip) {
        auto* source = gameObject()->AddComponent<engine::AudioSource>();
        source->minDistance = 0;
        source->maxDistance = 200;
        source->playOnAwake = false;
        source->loop = true;
        source->spatialBlend = 1;
        source->rolloffMode = engine::AudioRolloffMode::Linear;
        source->SetClip(trianPassClip);
        trainPassSource.reset(source);
    }
}

void MovingTrain::OnActivate() {
    MovingO::OnActivate();
    // Dropped first, so that activating twice in a row leaves a single pause handler.
    pauseSubscription_.Disconnect();
    if (game) pauseSubscription_ = game->OnPauseChange.Subscribe([this](bool pause) { HandleOnPauseChange(pause); });
    startAnimation = false;
    hasStopped = false;
    startSound = true;
    curSpeed = speed;
}

void MovingTrain::OnDeactivate() {
    MovingO::OnDeactivate();
    pauseSubscription_.Disconnect();
    if (trainPassSource) trainPassSource->Stop();
    for (auto& a : anims)
        if (a) {
            a->Stop();
            a->SetEnabled(false);
        }
    // The base has just moved the body out of sight and disabled this component, so the follower
    // is sent after it here rather than in LateUpdate.
    if (childFollow && child) childFollow->SetLocalPosition(child->localPosition());
    hasStopped = false;
    startSound = false;
    curSpeed = speed;
}

void MovingTrain::Step() {
    if (startSound) {
        if (engine::AudioSource* s = trainPassSource.get()) {
            s->pitch = engine::Random::Range(0.8f, 1.1f);
            s->volume = engine::Random::Range(0.1f, 0.6f);
            s->SetTime(engine::Random::Range(0.0f, s->time()));
            s->Play();
        }
        startSound = false;
    }
    if (hasStopped) return;
    MovingO::Step();
    if (autoPilot) return;
    const float ahead = ownZ() - RunnerZ();
    // Checked after the base step, which by now has put the body at offset 0; from the next step
    // on, it stays there.
    if (willStop && ahead <= static_cast<float>(distanceWhenStop)) hasStopped = true;
    if (!startAnimation && ahead <= static_cast<float>(distanceWhenAnimation)) {
        startAnimation = true;
        for (auto& a : anims)
            if (a && a->gameObject()->activeInHierarchy()) {
                a->SetEnabled(true);
                a->Play();
            }
    }
}

void MovingTrain::LateUpdate() {
    if (!hasStopped && childFollow && child) childFollow->SetLocalPosition(child->localPosition());
}

void MovingTrain::HandleOnPauseChange(bool pause) {
    if (pause) {
        // Only a sound that was playing is paused, and only a paused one resumes, so a pause never
        // starts a sound that Step has not started.
        if (trainPassSource && trainPassSource->isPlaying()) trainPassSource->Pause();
        if (startAnimation)
            for (auto& a : anims)
                if (a && a->isPlaying()) a->Stop();
        isPaused = true;
    } else {
        if (trainPassSource && trainPassSource->isPaused()) trainPassSource->UnPause();
        if (startAnimation)
            for (auto& a : anims)
                if (a && a->gameObject()->activeInHierarchy()) a->Play();
        isPaused = false;
    }
}
