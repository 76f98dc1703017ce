#pragma once
// The audio service: keeps the sources and listeners, and once per frame mixes or advances them into the device.

#include "engine/EngineSystem.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioMixer.h"

#include <memory>
#include <vector>

namespace engine {

class AudioSource;
class AudioListener;

// Advances every source by each frame's real duration after rendering; holds everything while the
// application is paused. Starts with the silent headless device; a backend installs its own with SetDevice.
class AudioSystem : public EngineSystem {
public:
    AudioSystem();
    ~AudioSystem() override;

    // The running engine's audio system, or null.
    static AudioSystem* instance();

    void AudioUpdate() override;
    void OnApplicationPause(bool paused) override;
    void OnShutdown() override;

    // Replaces the output; null restores the headless one.
    void SetDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice& device() { return *device_; }
    AudioMixer& mixer() { return mixer_; }
    bool outputPaused() const { return appPaused_; }

    // Advances (and, when the device wants sound, mixes) by seconds of audio time now.
    void Advance(double seconds);

    // The listener heard from: the first enabled one, or the world origin.
    AudioMixer::Listener CurrentListener();
    AudioListener* activeListener() const;
    const std::vector<AudioSource*>& sources() const { return sources_; }

    // Sources and listeners call these themselves.
    void RegisterSource(AudioSource* s);
    void UnregisterSource(AudioSource* s);
    // A registered source that started playing or took a one-shot.
    void SourceMaySound(AudioSource* s);
    void RegisterListener(AudioListener* l);
    void UnregisterListener(AudioListener* l);

private:
    std::unique_ptr<AudioDevice> device_;
    AudioMixer mixer_;
    std::vector<AudioSource*> sources_;
    // The registered sources that may sound (playing, or with one-shots, at the last look), in the order of
    // sources_: the mixer skips the rest, most of the sources, since those are idle (pooled pickups and the like).
    std::vector<AudioSource*> maySound_;
    uint64_t sourceOrder_ = 0;
    std::vector<AudioListener*> listeners_;
    std::vector<float> buffer_;
    double pendingFrames_ = 0;
    bool appPaused_ = false;
    bool warnedListeners_ = false;
};

} // namespace engine
