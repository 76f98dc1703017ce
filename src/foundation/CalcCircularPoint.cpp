/*
 * Turns a point's index into an offset by sharing a full turn evenly among the points.
 */
#include "foundation/CalcCircularPoint.h"

#include <cmath>

engine::Vector3 CalcCircularPoint::CalcCenterOffset(int index) const {
    if (_copyCount == 0) return {};
    // With _copyCount 4, index 1 is a quarter turn and index 5 lands on the same point.
    const float angle = static_cast<float>(index) * engine::Mathf::PI * 2.0f / static_cast<float>(_copyCount);
    const float c = std::cos(angle) * _radius;
    const float s = std::sin(angle) * _radius;
    switch (_axis) {
    case Axis::X:
        return {0.0f, c, s};
    case Axis::Y:
        return {c, 0.0f, s};
    case Axis::Z:
        return {c, s, 0.0f};
    }
    return {};
}
