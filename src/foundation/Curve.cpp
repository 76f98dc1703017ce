/*
 * Keeps three scalar curves in step so that together they act as one vector curve. Adding, moving
 * and smoothing go to all three axes with the same time or index, which keeps key i of each axis
 * at the same moment; Evaluate samples the axes separately.
 */
#include "foundation/Curve.h"

#include <algorithm>

namespace {

// An index out of range is ignored. Sorting is needed because the new time may pass a neighbour,
// after which the key can sit at another index.
void moveKey(engine::AnimationCurve& c, int index, const engine::Keyframe& key) {
    if (index < 0 || index >= c.length()) return;
    c.keys[static_cast<size_t>(index)] = key;
    c.SortKeys();
}

void smoothTangents(engine::AnimationCurve& c, int index, float weight) {
    if (index < 0 || index >= c.length() || c.length() < 2) return;
    auto slope = [&c](int a, int b) {
        const engine::Keyframe& ka = c.keys[static_cast<size_t>(a)];
        const engine::Keyframe& kb = c.keys[static_cast<size_t>(b)];
        const float dt = kb.time - ka.time;
        // Two keys at the same time count as slope 0, which avoids a division by zero.
        return dt != 0.0f ? (kb.value - ka.value) / dt : 0.0f;
    };
    const int last = c.length() - 1;
    // An end key has one segment only, so its slope serves for both sides; the length check above
    // guarantees that segment exists.
    const float before = index > 0 ? slope(index - 1, index) : slope(index, index + 1);
    const float after = index < last ? slope(index, index + 1) : slope(index - 1, index);
    const float w = std::clamp(weight, -1.0f, 1.0f);
    // With slopes 2 before and 4 after, weight 0.5 gives 2 * 0.25 + 4 * 0.75 = 3.5.
    const float tangent = before * (1.0f - w) * 0.5f + after * (1.0f + w) * 0.5f;
    engine::Keyframe& k = c.keys[static_cast<size_t>(index)];
    k.inTangent = tangent;
    k.outTangent = tangent;
}

} // namespace

Curve::Curve() {
    for (engine::AnimationCurve* c : {&curveX, &curveY, &curveZ}) {
        c->preWrapMode = engine::CurveWrapMode::Clamp;
        c->postWrapMode = engine::CurveWrapMode::Clamp;
    }
}

void Curve::AddKey(float t, engine::Vector3 value) {
    AddKey(t, value, {}, {});
}

void Curve::AddKey(float t, engine::Vector3 value, engine::Vector3 inTangent, engine::Vector3 outTangent) {
    curveX.AddKey(engine::Keyframe{t, value.x, inTangent.x, outTangent.x});
    curveY.AddKey(engine::Keyframe{t, value.y, inTangent.y, outTangent.y});
    curveZ.AddKey(engine::Keyframe{t, value.z, inTangent.z, outTangent.z});
    // The infinite start values let the first key set both bounds.
    min = std::min(min, t);
    max = std::max(max, t);
}

engine::Vector3 Curve::Evaluate(float t) const {
    return {curveX.Evaluate(t), curveY.Evaluate(t), curveZ.Evaluate(t)};
}

void Curve::MoveKey(int index, float t, engine::Vector3 value) {
    MoveKey(index, t, value, {}, {});
}

void Curve::MoveKey(int index, float t, engine::Vector3 value, engine::Vector3 inTangent, engine::Vector3 outTangent) {
    moveKey(curveX, index, {t, value.x, inTangent.x, outTangent.x});
    moveKey(curveY, index, {t, value.y, inTangent.y, outTangent.y});
    moveKey(curveZ, index, {t, value.z, inTangent.z, outTangent.z});
}

void Curve::SmoothTangents(int index, float weight) {
    smoothTangents(curveX, index, weight);
    smoothTangents(curveY, index, weight);
    smoothTangents(curveZ, index, weight);
}
