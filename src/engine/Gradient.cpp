#include "engine/Gradient.h"

#include "engine/Fields.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The value of sorted (time, value) keys at t, blended between the two around it.
template <class Key, class Get> auto sample(std::vector<Key> keys, float t, Get get) {
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
    if (t <= keys.front().time) return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t > keys[i].time) continue;
        const float span = keys[i].time - keys[i - 1].time;
        const float k = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
        return get(keys[i - 1]) + (get(keys[i]) - get(keys[i - 1])) * k;
    }
    return get(keys.back());
}

} // namespace

void GradientColorKey::describe(Fields& f) {
    f("color", color)("time", time);
}

void GradientAlphaKey::describe(Fields& f) {
    f("alpha", alpha)("time", time);
}

Gradient::Gradient() : colorKeys{{Color::white(), 0}, {Color::white(), 1}}, alphaKeys{{1, 0}, {1, 1}} {}

Gradient::Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas)
    : colorKeys(std::move(colors)), alphaKeys(std::move(alphas)) {}

void Gradient::describe(Fields& f) {
    f("colorKeys", colorKeys)("alphaKeys", alphaKeys);
}

Color Gradient::Evaluate(float time) const {
    // A time that is not a number reads as the start, so one bad sample cannot poison a texture.
    const float t = std::isnan(time) ? 0.0f : time;
    Color c = Color::white();
    if (!colorKeys.empty()) {
        const Vector3 rgb =
            sample(colorKeys, t, [](const GradientColorKey& k) { return Vector3(k.color.r, k.color.g, k.color.b); });
        c = Color(rgb.x, rgb.y, rgb.z, 1);
    }
    c.a = alphaKeys.empty() ? 1.0f : sample(alphaKeys, t, [](const GradientAlphaKey& k) { return k.alpha; });
    return c;
}

} // namespace engine
