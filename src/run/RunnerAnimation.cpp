/*
 * Answers the run clip's event by working out one playback speed from the game speed, and sets it
 * on the state that fired or, when there is none, through the animator adapter.
 */
#include "run/RunnerAnimation.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/anim/AnimationState.h"
#include "foundation/AnimatorAdapter.h"
#include "run/Game.h"

ENGINE_REGISTER_COMPONENT(RunnerAnimation);

void RunnerAnimation::describe(engine::Fields& f) {
    f("AnimationSpeedUpFactor", AnimationSpeedUpFactor);
}

void RunnerAnimation::OnAnimationEvent(const engine::AnimationEvent& e) {
    if (e.functionName == "SetAnimationSpeedEvent") SetAnimationSpeedEvent(e);
}

void RunnerAnimation::SetAnimationSpeedEvent(const engine::AnimationEvent& animEvent) {
    if (addedListeners) return;
    addedListeners = true;
    Game* game = Game::Instance();
    // Just the part above normal speed is scaled: 1.4 with factor 0.5 gives 0.4 * 0.5 + 1 = 1.2.
    const float speed = ((game ? game->NormalizedGameSpeed() : 1.0f) - 1.0f) * AnimationSpeedUpFactor + 1.0f;
    if (animEvent.animationState) {
        animEvent.animationState->speed = speed;
    } else if (auto* adapter = GetComponent<Framework::AnimationProxy::AnimatorAdapter>()) {
        // Fired by the animator: a state's speed is the whole animator's speed through the adapter.
        (*adapter)[animEvent.animatorStateInfo.name].SetSpeed(speed);
    }
}
