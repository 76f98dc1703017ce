#pragma once
// Scene-wide lighting and fog: linear fog between two distances, and the ambient light.

#include "engine/Math.h"

namespace engine {

class RenderSettings {
public:
    static inline bool fog = false;
    static inline Color fogColor = Color(0.5f, 0.5f, 0.5f, 1);
    static inline float fogStartDistance = 0;
    static inline float fogEndDistance = 300;
    static inline Color ambientLight = Color(0.35f, 0.35f, 0.38f, 1);
    // Back to the defaults (tests, scene changes).
    static void Reset() {
        fog = false;
        fogColor = Color(0.5f, 0.5f, 0.5f, 1);
        fogStartDistance = 0;
        fogEndDistance = 300;
        ambientLight = Color(0.35f, 0.35f, 0.38f, 1);
    }
};

} // namespace engine
