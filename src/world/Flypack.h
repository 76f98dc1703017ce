#pragma once
// The jetpack mode (and the head start): the character flies high above the track for a fixed distance.

#include "engine/Event.h"
#include "run/CharacterState.h"
#include "progression/PropType.h"

// Scene singleton (Flypack::Instance).
class Flypack : public CharacterState {
public:
    static Flypack* Instance();
    // A head start rather than a jetpack pickup.
    bool headStart = false;
    PropType powerType = PropType::flypack;
    // A head start is flying.
    bool activateHeadstart = false;
    // True from the start of the mode to its end.
    bool isActive = false;
    // Raised when a flight ends (the coin pitch of the next flight starts at the bottom again).
    engine::Event<> OnStop;

    bool PauseActiveModifiers() const override { return true; }
    engine::StepRoutine Begin() override;
    void HandleSwipe(SwipeDir swipeDir) override;
};
