#pragma once
// The coin magnet's looping hum, one of the sound manager's loops.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "foundation/SoundLoop.h"

#include <memory>

namespace engine {
class AudioSource;
class Fields;
} // namespace engine

// Lives under the sound manager's object; makes its own source when created.
class MagnetLoop : public engine::Behaviour, public SoundLoop {
public:
    std::shared_ptr<engine::AudioClip> magnetLoop;
    float magnetVolume = 0.4f;
    float magnetMinPitch = 0.8f;
    float magnetMaxPitch = 1.1f;
    engine::Ref<engine::AudioSource> magnetSource;

    // Plays at a random pitch in [magnetMinPitch, magnetMaxPitch].
    void Play() override;
    void Stop() override;

    void describe(engine::Fields& f) override;
    void Awake() override;
};
