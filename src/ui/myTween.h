#pragma once
// The tween routine: calls back each frame with the elapsed fraction of a duration of game time.

#include "engine/Routine.h"

#include <functional>

// myTween::To returns a routine for the caller to start on one of its components (or to co_await).
class myTween {
public:
    // On the first step and every frame while less than duration seconds of scaled time have passed, callback gets
    // the elapsed fraction clamped to [0, 1]; then once exactly 1, then complete (when set) runs. A duration of 0
    // or less calls back with 1 at once.
    static engine::Routine To(float duration, std::function<void(float)> callback);
    static inline std::function<void()> complete;
};
