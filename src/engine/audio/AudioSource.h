#pragma once
// A sound emitter on an object: plays a clip (and one-shots) with volume, pitch, loop and 3D roll-off.

#include "engine/Component.h"
#include "engine/EnumNames.h"
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// How a 3D source fades with distance between minDistance and maxDistance.
enum class AudioRolloffMode {
    Logarithmic, // minDistance / distance, held at its value from maxDistance on
    Linear,      // full at minDistance, silent at maxDistance
};
ENGINE_ENUM_NAMES(AudioRolloffMode, {AudioRolloffMode::Logarithmic, "Logarithmic"},
                  {AudioRolloffMode::Linear, "Linear"})

// Plays clips on its object. Playback runs on audio time (real time, not the game's time scale); it advances
// once per frame by the frame's duration, and holds still while the application or (unless ignoreListenerPause)
// the listener is paused. Disabling the source stops it; enabling it plays the clip again if playOnAwake.
class AudioSource : public Behaviour {
public:
    ~AudioSource() override;

    float volume = 1.0f; // 0..1
    float pitch = 1.0f;  // playback speed, 0..3
    bool loop = false;
    bool mute = false;       // plays on silently
    bool playOnAwake = true; // plays when the source becomes enabled and active
    float spatialBlend = 0;  // 0: 2D (no roll-off, no pan from position) .. 1: fully 3D
    float panStereo = 0;     // 2D pan, -1 left .. 1 right
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;
    int priority = 128; // 0 most important .. 256; decides who is heard when voices run short
    bool ignoreListenerPause = false;
    bool ignoreListenerVolume = false;
    bool bypassEffects = false; // ignores the object's AudioLowPassFilter

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // Changing the clip stops playback and rewinds.
    void SetClip(std::shared_ptr<AudioClip> clip);

    // True from Play (or PlayDelayed) until Stop or a non-looping clip's end, also while one-shots sound;
    // false while paused by Pause.
    bool isPlaying() const;
    bool isPaused() const { return paused_; }
    // Position in the clip, in seconds and in the clip's samples.
    float time() const;
    void SetTime(float seconds);
    int timeSamples() const;
    void SetTimeSamples(int samples);

    // Plays the clip: restarts from the beginning when already playing, otherwise starts from the current
    // position (0 after Stop or the clip's end; kept by Pause; set by SetTime).
    void Play();
    // Like Play, sounding after delay seconds of audio time; isPlaying is true meanwhile.
    void PlayDelayed(float delay);
    // Stops the clip and every one-shot, and rewinds.
    void Stop();
    // Holds the clip and the one-shots where they are.
    void Pause();
    void UnPause();
    // Plays a clip once over whatever the source plays, with this source's settings, at volume × volumeScale.
    // Not affected by Stop of the clip alone; Stop ends it too.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

    void describe(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioMixer;
    friend class AudioSystem;
    struct OneShot {
        std::shared_ptr<AudioClip> clip;
        double position = 0;
        float volumeScale = 1;
    };
    bool canPlay();
    void registerWithSystem();
    // After a play or a one-shot: the system mixes only sources that may sound.
    void mayNowSound();

    std::shared_ptr<AudioClip> clip_;
    bool playing_ = false; // the clip sounds (or waits for its delay)
    bool paused_ = false;
    double position_ = 0;     // frames of the clip
    int64_t delayFrames_ = 0; // output frames left before a delayed play sounds
    std::vector<OneShot> oneShots_;
    float filterState_[2] = {0, 0};
    bool registered_ = false;
    // The system's own: the place in its order of registration (0: not registered), and whether the source is on
    // its list of those that may sound.
    uint64_t order_ = 0;
    bool listed_ = false;
};

} // namespace engine
