/*
 * Holds the base class's movement back after each activation until the runner is close enough,
 * then starts the run clip and lets the base step.
 */
#include "world/MovingAnimal.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/anim/Animation.h"

ENGINE_REGISTER_COMPONENT(MovingAnimal);

void MovingAnimal::describe(engine::Fields& f) {
    MovingO::describe(f);
    f("anim", anim)("runClip", runClip);
}

void MovingAnimal::Awake() {
    MovingO::Awake();
    originLPosZForChild = child ? child->localPosition().z : 0.0f;
}

void MovingAnimal::OnActivate() {
    MovingO::OnActivate();
    if (child) child->SetLocalPosition({0, 0, originLPosZForChild});
    moveFirstUpdate = true;
}

void MovingAnimal::OnDeactivate() {
    MovingO::OnDeactivate();
    if (anim) anim->Stop();
    if (child) child->SetLocalPosition({0, 0, originLPosZForChild});
}

void MovingAnimal::Step() {
    if (moveFirstUpdate) {
        // Waits while distance times speed exceeds the child's starting z: with z = 100 and speed
        // 2, it starts at a distance of 50.
        if (originLPosZForChild < Distance() * Speed()) return;
        moveFirstUpdate = false;
        if (anim && !runClip.empty()) anim->Play(runClip);
    }
    // The call that ends the wait falls through to here, so movement begins in that same step.
    MovingO::Step();
}
