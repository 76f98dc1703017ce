/*
 * Steps the three axes separately, each with its own velocity component, so a NaN on one axis does
 * not hold up the other two.
 */
#include "foundation/SmoothDampVector3.h"

#include "engine/Time.h"

#include <cmath>

SmoothDampVector3::SmoothDampVector3(engine::Vector3 v, float st) : smoothTime(st), target(v), value(v) {}

void SmoothDampVector3::Update() {
    Update(engine::Time::deltaTime());
}

void SmoothDampVector3::Update(float dt) {
    for (int axis = 0; axis < 3; ++axis) {
        const float next = engine::Mathf::SmoothDamp(value[axis], target[axis], velocity[axis], smoothTime, dt);
        if (!std::isnan(next)) value[axis] = next;
    }
}
