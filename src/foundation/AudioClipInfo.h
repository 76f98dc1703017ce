#pragma once
// A clip with the ranges it is played at, as the sound manager's entries take it.

#include "engine/Fields.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

#include <memory>

struct AudioClipInfo {
    std::shared_ptr<engine::AudioClip> Clip;
    float minPitch = 0.8f, maxPitch = 1.1f;
    float minVolume = 0.5f, maxVolume = 0.7f;
    engine::AudioRolloffMode Rollof = engine::AudioRolloffMode::Linear;

    void describe(engine::Fields& f) {
        f("Clip", Clip)("minPitch", minPitch)("maxPitch", maxPitch)("minVolume", minVolume)("maxVolume", maxVolume);
        f("Rollof", Rollof);
    }
};
