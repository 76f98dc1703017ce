#include "ui/myTween.h"

#include "engine/Math.h"
#include "engine/Time.h"

engine::Routine myTween::To(float duration, std::function<void(float)> callback) {
    const double start = engine::Time::timeAsDouble();
    while (true) {
        const double elapsed = engine::Time::timeAsDouble() - start;
        if (!(elapsed < duration)) break;
        if (callback) callback(engine::Mathf::Clamp01(static_cast<float>(elapsed / duration)));
        co_await engine::NextFrame{};
    }
    if (callback) callback(1.0f);
    if (complete) complete();
}
