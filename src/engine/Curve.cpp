/*
 * Evaluates a keyframed curve. A time outside the key range is first mapped by that side's wrap
 * mode, then a binary search finds the two keys around it and a cubic Hermite blend gives the
 * value. The searches in AddKey and Evaluate need keys in ascending time, which the constructors
 * set up by sorting and AddKey keeps by inserting in place.
 */
#include "engine/Curve.h"

#include "engine/Math.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool earlier(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

float hermite(const Keyframe& k0, const Keyframe& k1, float t) {
    const float dt = k1.time - k0.time;
    if (dt <= 0.0f) return k1.value;
    // Leaves before the blend: at s = 0 an infinite tangent would be multiplied by zero and give
    // NaN.
    if (!std::isfinite(k0.outTangent) || !std::isfinite(k1.inTangent)) return k0.value;
    const float s = (t - k0.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1;
    const float h10 = s3 - 2 * s2 + s;
    const float h01 = -2 * s3 + 3 * s2;
    const float h11 = s3 - s2;
    // Tangents are per unit of time but s runs from 0 to 1, hence the factor dt. Linear(0, 0, 2,
    // 4) has slope 2; at t = 1 the terms are 0 + 0.5 + 2 - 0.5 = 2.
    return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

float wrap(float t, float start, float length, CurveWrapMode mode) {
    switch (mode) {
    case CurveWrapMode::Loop:
        return start + Mathf::Repeat(t - start, length);
    case CurveWrapMode::PingPong:
        return start + Mathf::PingPong(t - start, length);
    case CurveWrapMode::Clamp:
        break;
    }
    return Mathf::Clamp(t, start, start + length);
}

} // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> ks) : keys(ks) {
    SortKeys();
}

AnimationCurve::AnimationCurve(std::vector<Keyframe> ks) : keys(std::move(ks)) {
    SortKeys();
}

int AnimationCurve::AddKey(const Keyframe& key) {
    auto it = std::lower_bound(keys.begin(), keys.end(), key, earlier);
    if (it != keys.end() && it->time == key.time) return -1;
    it = keys.insert(it, key);
    return static_cast<int>(it - keys.begin());
}

void AnimationCurve::RemoveKey(int index) {
    if (index >= 0 && index < length()) keys.erase(keys.begin() + index);
}

void AnimationCurve::SortKeys() {
    std::stable_sort(keys.begin(), keys.end(), earlier);
}

float AnimationCurve::Evaluate(float t) const {
    if (keys.empty()) return 0.0f;
    const Keyframe& first = keys.front();
    const Keyframe& last = keys.back();
    // NaN fails every comparison below, so the search would return end() and there would be no key
    // to read.
    if (keys.size() == 1 || std::isnan(t)) return first.value;
    const float length = last.time - first.time;
    if (t < first.time)
        t = wrap(t, first.time, length, preWrapMode);
    else if (t > last.time)
        t = wrap(t, first.time, length, postWrapMode);
    // Wrapping can land on either end. Past these two returns t lies strictly inside the range, so
    // the search has a key on both sides.
    if (t <= first.time) return first.value;
    if (t >= last.time) return last.value;
    // First key later than t; the segment is the one before it.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
    return hermite(*(hi - 1), *hi, t);
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve{{t0, v0, 0, 0}, {t1, v1, 0, 0}};
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float v) {
    return AnimationCurve{{t0, v, 0, 0}, {t1, v, 0, 0}};
}

} // namespace engine
