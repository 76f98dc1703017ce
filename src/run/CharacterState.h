#pragma once
// The base of the character states (running, dying and the power-up movement modes): how the character moves in
// the mode and how it answers swipes, double taps and fatal hits.

#include "engine/Component.h"
#include "engine/Routine.h"
#include "foundation/SwipeDir.h"

// One object per state, each a scene singleton. The run controller steps the routine of the current state by hand,
// exactly once per frame.
class CharacterState : public engine::Behaviour {
public:
    // Declared for every state; nothing in the run reads it.
    virtual bool PauseActiveModifiers() const { return false; }
    // A fresh routine each time the state is selected; the base one yields once and finishes.
    virtual engine::StepRoutine Begin();
    virtual void HandleCriticalHit(bool isShake);
    virtual void HandleDoubleTap();
    virtual void HandleSwipe(SwipeDir swipeDir);
};
