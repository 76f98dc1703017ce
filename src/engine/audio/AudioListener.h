#pragma once
// The ears of the scene: where 3D sounds are heard from, with the global volume and pause.

#include "engine/Component.h"

namespace engine {

// One listener is heard at a time (the first enabled one; a warning is logged when several are). Without one,
// sounds are heard from the world origin.
class AudioListener : public Behaviour {
public:
    // Master volume, 0..1, for every source that does not ignore it.
    static inline float volume = 1.0f;
    // Holds every source that does not ignore it (positions kept).
    static inline bool pause = false;

    void OnEnable() override;
    void OnDisable() override;
    ~AudioListener() override;
};

} // namespace engine
