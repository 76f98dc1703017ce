/*
 * Supplies do-nothing answers to hits, double taps and swipes, so that a state overrides just what
 * it needs.
 */
#include "run/CharacterState.h"

engine::StepRoutine CharacterState::Begin() {
    co_await engine::NextFrame{};
}

void CharacterState::HandleCriticalHit(bool) {}

void CharacterState::HandleDoubleTap() {}

void CharacterState::HandleSwipe(SwipeDir) {}
