#include "ui/myTween.h"

#include "engine/Math.h"
#include "engine/Time.h"

namespace {
engine::Routine Run(double (*now)(), float duration, float startValue, float endValue,
                    std::function<void(float)> callback, bool runComplete) {
    const double start = now();
    const double end = start + duration;
    while (now() < end) {
        const float t = engine::Mathf::Clamp01(static_cast<float>((now() - start) / duration));
        if (callback) callback(startValue + t * (endValue - startValue));
        co_await engine::NextFrame{};
    }
    if (callback) callback(endValue);
    if (runComplete && myTween::complete) myTween::complete();
}
} // namespace

engine::Routine myTween::To(float duration, std::function<void(float)> callback) {
    return To(duration, 0, 1, std::move(callback));
}

engine::Routine myTween::To(float duration, float startValue, float endValue, std::function<void(float)> callback) {
    return Run(&engine::Time::timeAsDouble, duration, startValue, endValue, std::move(callback), true);
}

engine::Routine myTween::RealtimeTo(float duration, float startValue, float endValue,
                                    std::function<void(float)> callback) {
    return Run(&engine::Time::realtimeAsDouble, duration, startValue, endValue, std::move(callback), false);
}
