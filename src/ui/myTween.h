#pragma once
// The value tween run as a routine: calls back each frame with a value moving from a start to an end over a
// duration of game time (or of real time).

#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/Time.h"

#include <functional>
#include <type_traits>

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
    // To(duration, callback) for any callable, which stays in the routine's own frame rather than in a
    // std::function (a magnet starts one pull per coin).
    template <class F> static engine::Routine ToCallable(float duration, F callback) {
        return Run(&engine::Time::timeAsDouble, duration, 0, 1, std::move(callback), true);
    }
    static inline std::function<void()> complete;

private:
    template <class F>
    static engine::Routine Run(double (*now)(), float duration, float startValue, float endValue, F callback,
                               bool runComplete) {
        const double start = now();
        const double end = start + duration;
        while (now() < end) {
            const float t = engine::Mathf::Clamp01(static_cast<float>((now() - start) / duration));
            if (Set(callback)) callback(startValue + t * (endValue - startValue));
            co_await engine::NextFrame{};
        }
        if (Set(callback)) callback(endValue);
        if (runComplete && complete) complete();
    }
    // An empty std::function is skipped; a lambda is always there.
    template <class F> static bool Set(const F& f) {
        if constexpr (std::is_constructible_v<bool, const F&>)
            return static_cast<bool>(f);
        else
            return true;
    }
};
