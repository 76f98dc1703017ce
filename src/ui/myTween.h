#pragma once
// The value tween run as a routine: calls back each frame with a value moving from a start to an end over a
// duration of game time (or of real time).

#include "engine/Routine.h"

#include <functional>

// myTween::To returns a routine for the caller to start on one of its components (or to co_await).
class myTween {
public:
    // To(duration, 0, 1, callback).
    static engine::Routine To(float duration, std::function<void(float)> callback);
    // On its first step and every frame before duration seconds of scaled time have passed, callback gets
    // startValue + clamp(elapsed / duration, 0, 1) * (endValue - startValue); on the first step at or after the
    // end, endValue; then complete (when set) runs. A duration of 0 or less calls back with endValue at once.
    static engine::Routine To(float duration, float startValue, float endValue, std::function<void(float)> callback);
    // The same on real time (it runs while the time scale is 0) and without complete.
    static engine::Routine RealtimeTo(float duration, float startValue, float endValue,
                                      std::function<void(float)> callback);
    static inline std::function<void()> complete;
};
