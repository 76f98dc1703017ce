/*
 * Routes clip events to the object's Animation by function name, with the same two methods
 * callable directly; without that component each call does nothing.
 */
#include "run/CharacterAnimationControl.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/anim/Animation.h"

ENGINE_REGISTER_COMPONENT(CharacterAnimationControl);

void CharacterAnimationControl::Awake() {
    animationComponent = GetComponent<engine::Animation>();
}

// Names must match exactly; an event with another function name is ignored.
void CharacterAnimationControl::OnAnimationEvent(const engine::AnimationEvent& e) {
    if (e.functionName == "Play")
        Play(e.stringParameter);
    else if (e.functionName == "Speed")
        Speed(e.stringParameter, e.floatParameter);
}

void CharacterAnimationControl::Play(const std::string& name) {
    if (animationComponent) animationComponent->Play(name);
}

void CharacterAnimationControl::Speed(const std::string& name, float speed) {
    if (!animationComponent) return;
    // A clip name that yields no state is skipped.
    if (engine::AnimationState* s = animationComponent->GetState(name)) s->speed = speed;
}
