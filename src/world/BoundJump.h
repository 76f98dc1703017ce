#pragma once
// The bound-jump mode: a series of hops of a given height and length.

#include "run/CharacterState.h"
#include "engine/Math.h"

// Scene singleton (BoundJump::Instance).
class BoundJump : public CharacterState {
public:
    static BoundJump* Instance();
    float jumpHeight = 0;
    float jumpDistance = 0;
    float totalDistance = 0;
    engine::Vector3 startPosition;
    void SetBoundJumpData(float jumpHeight, float jumpDistance, float totalDistance, engine::Vector3 position);

    bool PauseActiveModifiers() const override { return true; }
    engine::StepRoutine Begin() override;
    void HandleSwipe(SwipeDir swipeDir) override;
};
