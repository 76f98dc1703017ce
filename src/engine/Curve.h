#pragma once
// Keyframed curves evaluated with cubic Hermite segments, for designer-set easing and ramps.

#include <initializer_list>
#include <vector>

namespace engine {

// One point of a curve; the tangents are slopes (value per unit of time). An infinite tangent makes the
// segment a step that holds the earlier key's value.
struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;
    float outTangent = 0;
};

// What a curve gives outside its key range.
enum class CurveWrapMode { Clamp, Loop, PingPong };

// A curve through sorted keys; Evaluate assumes keys are sorted by time (call SortKeys after editing them).
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> ks);
    explicit AnimationCurve(std::vector<Keyframe> ks);

    // Index of the new key, or -1 when a key already has that time.
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe{time, value, 0, 0}); }
    void RemoveKey(int index);
    void SortKeys();
    int length() const { return static_cast<int>(keys.size()); }

    float Evaluate(float t) const;

    static AnimationCurve Linear(float t0, float v0, float t1, float v1);
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    static AnimationCurve Constant(float t0, float t1, float v);

    std::vector<Keyframe> keys;
    CurveWrapMode preWrapMode = CurveWrapMode::Clamp;
    CurveWrapMode postWrapMode = CurveWrapMode::Clamp;
};

} // namespace engine
