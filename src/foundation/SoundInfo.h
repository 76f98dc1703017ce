#pragma once
// One free-standing entry of the sound manager: a child object with its own audio source, busy while it plays.

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

#include <memory>
#include <string>

class SoundManager;

class SoundInfo : public std::enable_shared_from_this<SoundInfo> {
public:
    // Makes the entry's object (named "empty") below the manager's object, with its source.
    explicit SoundInfo(SoundManager* manager);

    const std::string& name() const { return _name; }

    // The play routine (to be started by the manager): the source is placed, given a level and pitch drawn from
    // the ranges, played, and stopped after the clip's length plus 0.1 s.
    engine::Routine Play(engine::AudioRolloffMode rolloff, float minVolume, float maxVolume, float minPitch,
                         float maxPitch, engine::Vector3 position);
    // The same after giving the entry the clip (its name and its object's name become the clip's).
    engine::Routine Play(std::shared_ptr<engine::AudioClip> audioClip, engine::AudioRolloffMode rolloff,
                         float minVolume, float maxVolume, float minPitch, float maxPitch, engine::Vector3 position);
    // Removes the entry from its manager and destroys its object.
    void DestroySelf();

    engine::Ref<SoundManager> _manager;
    std::string _name = "empty";
    engine::Ref<engine::AudioSource> audioSource;
    bool available = true;
    bool destroyAfterPlay = false;
    engine::Ref<engine::GameObject> gameObject;
    // The running play routine, so that a busy entry can be taken over.
    engine::RoutineHandle playing;
};
