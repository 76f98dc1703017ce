#pragma once
// A low-pass filter for the AudioSource on the same object (one pole, so a gentle 6 dB per octave).

#include "engine/Component.h"

namespace engine {

// Dulls the sound of its object's AudioSource while enabled (unless the source bypasses effects).
class AudioLowPassFilter : public Behaviour {
public:
    float cutoffFrequency = 5000.0f; // Hz, 10..22000

    void describe(Fields& f) override;
};

} // namespace engine
