#pragma once
// The spring-jump mode: one long high jump over the track.

#include "run/CharacterState.h"
#include "progression/PropType.h"

// Scene singleton (SpringJump::Instance).
class SpringJump : public CharacterState {
public:
    static SpringJump* Instance();
    PropType powerType = PropType::springJump;
    bool willShowPickup = false;
    // True from the start of the mode to its end.
    bool isActive = false;

    bool PauseActiveModifiers() const override { return true; }
    engine::StepRoutine Begin() override;
    void HandleSwipe(SwipeDir swipeDir) override;
};
