/*
 * Slides a child body towards its parent's origin in proportion to the runner's remaining
 * distance. The component stays disabled until the runner enters the volume; TriggerOnEnter then
 * starts the clips and enables Update, which first waits out the transition clip. The first moving
 * frame fixes the ratio that later frames use.
 */
#include "world/TriggerOMoveOCrocodile.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/anim/Animation.h"
#include "run/Character.h"

ENGINE_REGISTER_COMPONENT(TriggerOMoveOCrocodile);

void TriggerOMoveOCrocodile::describe(engine::Fields& f) {
    TriggerO::describe(f);
    f("transitionClip", transitionClip)("triggerClip", triggerClip);
}

void TriggerOMoveOCrocodile::Awake() {
    TriggerO::Awake();
    child.reset(transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr);
    originLPosZForChild = child ? child->localPosition().z : 0.0f;
    character.reset(Character::Instance());
}

void TriggerOMoveOCrocodile::OnActivate() {
    TriggerO::OnActivate();
    // Undoes the slide of the previous use, since Update leaves the child wherever it stopped.
    if (child) child->SetLocalPosition({0, 0, originLPosZForChild});
}

void TriggerOMoveOCrocodile::OnDeactivate() {
    TriggerO::OnDeactivate();
    SetEnabled(false);
}

void TriggerOMoveOCrocodile::TriggerOnEnter(engine::Collider& collider) {
    if (!IsRunner(collider)) return;
    if (anim && !transitionClip.empty()) {
        anim->CrossFade(transitionClip, 0.1f);
        anim->CrossFadeQueued(triggerClip, 0.1f);
        engine::AnimationState* s = anim->GetState(transitionClip);
        // The body holds still for the length of the transition clip; without that clip it moves
        // at the first Update.
        delayTime = s ? s->length() : 0.0f;
    } else {
        if (anim && !triggerClip.empty()) anim->CrossFade(triggerClip, 0.1f);
        delayTime = 0;
    }
    time = 0;
    moveFirstUpdate = true;
    SetEnabled(true);
}

void TriggerOMoveOCrocodile::Update() {
    if (time < delayTime) {
        time += engine::Time::deltaTime();
        return;
    }
    if (!character) character.reset(Character::Instance());
    const float runnerZ = character ? character->rolePosZ : 0.0f;
    const float ownZ = transform()->position().z;
    if (moveFirstUpdate) {
        moveFirstUpdate = false;
        if (runnerZ >= ownZ) {
            engine::Log::Error("Character has already exceeded this Object.", gameObject());
            SetEnabled(false);
            return;
        }
        // A child starting at 30 with the runner 60 away gives rate 0.5, so at 20 away it stands
        // at 10. The check above keeps the divisor positive.
        rate = originLPosZForChild / (ownZ - runnerZ);
    }
    if (child) child->SetLocalPosition({0, 0, (ownZ - runnerZ) * rate});
}
