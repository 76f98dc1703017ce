#pragma once
// A sound held in memory: samples (mono or interleaved stereo) at a sample rate, shared by the sources.

#include "engine/Fields.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A named block of samples; sources hold clips by shared pointer, so a clip lives while anything plays it.
class AudioClip : public std::enable_shared_from_this<AudioClip> {
public:
    static constexpr int kDefaultFrequency = 44100;

    // A silent clip of lengthSamples frames; channels is 1 or 2, frequency in 1000..192000 Hz (out-of-range
    // values are logged and clamped). Fill it with SetData.
    static std::shared_ptr<AudioClip> Create(std::string name, int lengthSamples, int channels = 1,
                                             int frequency = kDefaultFrequency);
    // A clip whose length is known now and whose samples make() gives when they are first read (or earlier, when
    // Realise is called, on any thread). make() fills what it is handed as SetData would be given it.
    static std::shared_ptr<AudioClip> CreateDeferred(std::string name, int lengthSamples, int channels, int frequency,
                                                     std::function<void(std::vector<float>&)> make);

    const std::string& name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    // Frames (samples per channel).
    int samples() const { return samples_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    // Seconds.
    float length() const { return frequency_ > 0 ? static_cast<float>(samples_) / frequency_ : 0.0f; }
    // Identifies the clip for copies of objects made within this run.
    uint64_t instanceId() const { return id_; }

    // Makes a deferred clip's samples now, or waits while another thread makes them; every read and write of the
    // samples does this first. Safe on any thread.
    void Realise() const;
    // False while a deferred clip's samples are still to be made.
    bool realised() const { return ready_.load(std::memory_order_acquire); }
    // Where the mixer has deferred clips made instead of waiting for them: `make` is handed each such clip once and
    // must Realise it soon, on a thread of its own (set once, at start-up; unset, the mixer makes them itself).
    static void SetBackgroundMaker(std::function<void(std::shared_ptr<const AudioClip>)> make);
    // True when the samples can be read without waiting. A deferred clip is made at once without a background
    // maker; with one, it is handed to it (once) and this is false until it is done.
    bool ReadyToPlay() const;

    // Copies samples out from frame offsetSamples on (interleaved for stereo); false when nothing was copied.
    bool GetData(std::vector<float>& data, int offsetSamples = 0) const;
    bool GetData(float* data, size_t count, int offsetSamples = 0) const;
    // Copies samples in from frame offsetSamples on; samples past the clip's end are ignored.
    bool SetData(const std::vector<float>& data, int offsetSamples = 0);
    bool SetData(const float* data, size_t count, int offsetSamples = 0);

    // Direct read access for the mixer: samples() * channels() values, each times step() the sample's value.
    const int16_t* raw() const {
        if (!realised()) Realise();
        return data_.data();
    }
    float step() const {
        if (!realised()) Realise();
        return loudest_ / kSteps;
    }
    // Largest absolute sample value.
    float Peak() const;
    // What GetData gives of a clip of `values` samples (frames times channels) made from `made`: the same steps,
    // without a clip (for those who keep samples elsewhere, as the cache's files do).
    static std::vector<float> AsHeld(const std::vector<float>& made, size_t values);

    // A live clip by instance id (clips are tracked weakly), or null.
    static std::shared_ptr<AudioClip> FindLive(uint64_t id);

    AudioClip(std::string name, int samples, int channels, int frequency);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

private:
    std::string name_;
    int samples_ = 0;
    int channels_ = 1;
    int frequency_ = kDefaultFrequency;
    uint64_t id_ = 0;
    // Samples in 16-bit steps of the loudest value the steps reach: half the memory of floats, finer than anyone
    // hears, and nothing is clipped at 1.
    static constexpr float kSteps = 32767;
    void store(size_t from, const float* src, size_t count) const;
    mutable std::vector<int16_t> data_;
    mutable float loudest_ = 0;
    // Set once the samples are there; a deferred clip's maker and the thread running it until then.
    mutable std::atomic<bool> ready_{true};
    mutable std::atomic<bool> handedOn_{false};
    struct Deferred;
    std::unique_ptr<Deferred> deferred_;
};

// Clip references in templates and data: the name of a clip of the AudioClipLibrary (an unknown name is
// reported and leaves the field empty). Copies of live objects keep clips that no name reaches.
template <> struct FieldCodec<std::shared_ptr<AudioClip>> {
    static void Read(const nlohmann::json& j, std::shared_ptr<AudioClip>& v, FieldContext& c);
    static nlohmann::json Write(const std::shared_ptr<AudioClip>& v, FieldContext& c);
};

} // namespace engine
