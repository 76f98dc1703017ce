/*
 * Supplies the std::function forms of the tween, which share one loop: the To overloads run on
 * scaled game time and fire the static complete hook, while RealtimeTo uses real time and skips
 * it.
 */
#include "ui/myTween.h"

#include "engine/Math.h"
#include "engine/Time.h"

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
