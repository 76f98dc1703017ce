#pragma once
// Easing and wave shapes.

#include "engine/Math.h"

#include <cmath>

class pMath {
public:
    // A smooth bump: 0 at x = 0 and 1, 1 at x = 0.5.
    static float Bell(float x) {
        const float b = engine::Mathf::Clamp(1.0f - 2.0f * std::fabs(x - 0.5f), 0.0f, 1.0f);
        return 3.0f * b * b - 2.0f * b * b * b;
    }
    // Maps x from [xFrom, xTo] onto [yFrom, yTo], clamped.
    static float Lerp(float xFrom, float xTo, float x, float yFrom, float yTo) {
        return yFrom + engine::Mathf::Clamp((x - xFrom) / (xTo - xFrom), 0.0f, 1.0f) * (yTo - yFrom);
    }
    // A square wave of period 1: 1 in the second half of each period.
    static float Square(float x) { return x - std::floor(x) >= 0.5f ? 1.0f : 0.0f; }
};
