#pragma once
// Where the mixed sound goes: the backend's output, or nowhere for the headless backend.

namespace engine {

// An audio output fed once per frame from the main thread with that frame's mixed samples.
class AudioDevice {
public:
    virtual ~AudioDevice() = default;
    virtual const char* name() const = 0;
    // False when nobody listens: the sources are then only advanced, not mixed.
    virtual bool wantsSamples() const = 0;
    // Interleaved stereo float frames at the mixer's rate (44,100 Hz), covering the frame's duration.
    virtual void Submit(const float* interleaved, int frames) { (void)interleaved, (void)frames; }
    // Holds or resumes the output (application pause).
    virtual void SetPaused(bool paused) { (void)paused; }
};

// The default device: silent; the playback state advances exactly as it would with sound.
class HeadlessAudioDevice : public AudioDevice {
public:
    const char* name() const override { return "headless"; }
    bool wantsSamples() const override { return false; }
};

} // namespace engine
