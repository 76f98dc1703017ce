#pragma once
// One running power-up timer, shared by the statistics and the power-up that registered it.

#include "progression/PropType.h"

// Below 0 the timer is over (the board then runs its cool-down).
struct ActiveProp {
    PropType type = PropType::_notset;
    float timeLeft = 0;
    float timeActivated = 0;
};
