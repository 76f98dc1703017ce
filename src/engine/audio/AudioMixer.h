#pragma once
// The software mixer: every playing source into one stereo float buffer, advancing their playback as it goes.

#include "engine/Math.h"

#include <vector>

namespace engine {

class AudioSource;
class AudioClip;

// Mixes sources at 44,100 Hz: volume × distance roll-off × listener volume, pitch by resampling, pan from the
// 2D pan and (for 3D) the source's side of the listener, the object's low-pass filter. Advance moves the same
// playback state without making sound, so headless runs keep identical time.
class AudioMixer {
public:
    static constexpr int kOutputRate = 44100;

    // Where the sources are heard from.
    struct Listener {
        Vector3 position;
        Quaternion rotation;
    };
    struct Gains {
        float left = 0, right = 0;
    };

    // Only this many sources (the lowest priority numbers, then in list order) are heard at once; the others
    // advance silently.
    int maxVoices = 32;

    // Overwrites out (2 × frames floats, interleaved left/right) with the mix, and advances every source.
    void Mix(const std::vector<AudioSource*>& sources, const Listener& listener, float* out, int frames);
    // Advances every source by frames as Mix would.
    void Advance(const std::vector<AudioSource*>& sources, int frames);

    // Per-channel gain of a source for a listener.
    static Gains ComputeGains(const AudioSource& source, const Listener& listener);
    // Distance attenuation of a fully 3D source.
    static float RolloffGain(const AudioSource& source, float distance);

private:
    void run(const std::vector<AudioSource*>& sources, const Listener* listener, float* out, int frames);
    std::vector<AudioSource*> order_;
    std::vector<float> scratch_;
};

} // namespace engine
