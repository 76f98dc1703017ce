#pragma once
// The speed-up mode: a burst of speed along a speed-up strip.

#include "run/CharacterState.h"

// Scene singleton (SpeedUp::Instance).
class SpeedUp : public CharacterState {
public:
    static SpeedUp* Instance();

    bool PauseActiveModifiers() const override { return false; }
    engine::StepRoutine Begin() override;
    void HandleSwipe(SwipeDir swipeDir) override;
};
