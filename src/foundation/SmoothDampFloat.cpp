/*
 * Eases value towards target; valueSpeed is kept on the object and handed to each step, so the
 * motion carries over between frames.
 */
#include "foundation/SmoothDampFloat.h"

#include "engine/Math.h"
#include "engine/Time.h"

#include <cmath>

SmoothDampFloat::SmoothDampFloat(float v, float st) : smoothTime(st), target(v), value(v) {}

void SmoothDampFloat::Update() {
    Update(engine::Time::deltaTime());
}

void SmoothDampFloat::Update(float dt) {
    const float next = engine::Mathf::SmoothDamp(value, target, valueSpeed, smoothTime, dt);
    if (!std::isnan(next)) value = next;
}
