#pragma once
// The unit arc of a leap: height over normalised time, and the two times at which it has a given height.

#include <cmath>

class ObliqueMotion {
public:
    static float CalcHeight(float t) { return 4.0f * t * (1.0f - t); }
    // The later time with height h.
    static float CalcTA(float h) { return 0.5f + 0.5f * std::sqrt(1.0f - h); }
    // The earlier time with height h.
    static float CalcTB(float h) { return 0.5f - 0.5f * std::sqrt(1.0f - h); }
};
