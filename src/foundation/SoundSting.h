#pragma once
// Shared workings of the one-shot stings of the sound manager: an own source, and a dip of the in-run music
// around the sting.

#include "engine/Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "foundation/SoundLoop.h"

#include <memory>

class SoundSting : public engine::Behaviour, public SoundLoop {
protected:
    // The sting's source: its clip and level, not playing when made, half positional.
    engine::AudioSource* makeSource(const std::shared_ptr<engine::AudioClip>& clip, float volume);
    // Plays the source and dips the in-run loop of the manager around it (the dip runs on this object).
    void playWithDip(engine::AudioSource* source, float pauseTime, float fadeUpTime);
    static void stopSource(engine::AudioSource* source);
};
