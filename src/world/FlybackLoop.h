#pragma once
// The jetpack's looping roar, one of the sound manager's loops: it dips the in-run music while it plays.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/audio/AudioClip.h"
#include "foundation/SoundLoop.h"

#include <memory>

namespace engine {
class AudioSource;
class Fields;
} // namespace engine
class IngameLoop;

// Lives under the sound manager's object; makes its own source when created.
class FlybackLoop : public engine::Behaviour, public SoundLoop {
public:
    // The clip made by code when the scene names none.
    static constexpr const char* DefaultClipName = "flypack_loop";

    std::shared_ptr<engine::AudioClip> flypackLoop;
    float flypackVolume = 0.4f;
    float pauseTime = 2;
    float fadeUpTime = 3;
    engine::Ref<engine::AudioSource> flypackSource;

    // Plays the roar and halves the in-run music, which fades back in after pauseTime.
    void Play() override;
    // Stops the roar and gives the music its level back.
    void Stop() override;

    void describe(engine::Fields& f) override;
    void Awake() override;

private:
    IngameLoop* Music() const;
    // The music was halved by Play and not yet given back.
    bool musicLowered_ = false;
};
