#pragma once
// A curve from time to 3-vector: one engine keyframe curve per axis, holding its end values outside the keys.

#include "engine/Curve.h"
#include "engine/Math.h"

#include <limits>

class Curve {
public:
    Curve();

    void AddKey(float t, engine::Vector3 value);
    void AddKey(float t, engine::Vector3 value, engine::Vector3 inTangent, engine::Vector3 outTangent);
    engine::Vector3 Evaluate(float t) const;
    // Replaces key index of each axis (min and max stay).
    void MoveKey(int index, float t, engine::Vector3 value);
    void MoveKey(int index, float t, engine::Vector3 value, engine::Vector3 inTangent, engine::Vector3 outTangent);
    // Gives key index of each axis one tangent from the slopes of its neighbouring segments; weight -1 takes the
    // slope before the key, 1 the slope after it, 0 their mean.
    void SmoothTangents(int index, float weight);

    engine::AnimationCurve curveX, curveY, curveZ;
    float max = -std::numeric_limits<float>::infinity();
    float min = std::numeric_limits<float>::infinity();
};
