#pragma once
// One touch being tracked as a possible swipe.

#include "engine/Math.h"

// Start and end in screen pixels (z = 0), times in game seconds.
struct Swipe {
    engine::Vector3 start;
    engine::Vector3 end;
    float startTime = 0;
    float endTime = 0;
};
