/*
 * Keeps a clip's samples as 16-bit steps of its loudest value and converts to and from floats at
 * the edges. Create allocates silent samples at once; CreateDeferred leaves them out, and the
 * first access goes through Realise, which runs the maker function and publishes the result
 * through ready_. Both factories enter the clip in a process-wide table of weak pointers, which
 * FindLive reads and the destructor tidies. Reads and writes through GetData, SetData and Peak
 * call Realise before they touch samples.
 */
#include "engine/audio/AudioClip.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <unordered_map>

namespace engine {

namespace {
// Every live clip by id, so that copies of objects can point at clips made in code without a name.
std::unordered_map<uint64_t, std::weak_ptr<AudioClip>>& liveClips() {
    static std::unordered_map<uint64_t, std::weak_ptr<AudioClip>> m;
    return m;
}
// Incremented before use, so ids start at 1 and 0 is never the first one given.
uint64_t g_nextClipId = 0;
std::function<void(std::shared_ptr<const AudioClip>)>& backgroundMaker() {
    static std::function<void(std::shared_ptr<const AudioClip>)> make;
    return make;
}
constexpr int kMaxFrames = 192000 * 600; // ten minutes at the highest rate: anything larger is a mistake

// The checks of Create, shared with CreateDeferred.
void checkShape(const std::string& name, int& lengthSamples, int& channels, int& frequency) {
    // Zero or negative becomes mono, anything above two becomes stereo: 0 gives 1, 6 gives 2.
    if (channels != 1 && channels != 2) {
        Log::Warning("AudioClip \"" + name + "\": " + std::to_string(channels) + " channels; using " +
                     (channels < 1 ? "1" : "2"));
        channels = channels < 1 ? 1 : 2;
    }
    if (frequency < 1000 || frequency > 192000) {
        Log::Warning("AudioClip \"" + name + "\": frequency " + std::to_string(frequency) + " Hz is out of range");
        frequency = std::clamp(frequency, 1000, 192000);
    }
    if (lengthSamples < 0 || lengthSamples > kMaxFrames) {
        Log::Warning("AudioClip \"" + name + "\": length of " + std::to_string(lengthSamples) +
                     " samples is out of range");
        lengthSamples = std::clamp(lengthSamples, 0, kMaxFrames);
    }
}
} // namespace

// Non-finite samples would poison every mix they reach.
void AudioClip::store(size_t from, const float* src, size_t count) const {
    // The caller must pass from no larger than data_.size(), or this unsigned subtraction wraps.
    // Input beyond the end is dropped.
    const size_t n = std::min(count, data_.size() - from);
    float peak = 0;
    for (size_t i = 0; i < n; ++i)
        if (std::isfinite(src[i])) peak = std::max(peak, std::fabs(src[i]));
    // loudest_ only grows here, so a quieter write later keeps the coarser step. With loudest_
    // 0.5, a stored 32767 becomes 16384 when a peak of 1.0 arrives, and still stands for about
    // 0.5.
    if (peak > loudest_) {
        // Louder than the steps reach: the samples already in take the new, coarser step.
        for (int16_t& q : data_)
            q = static_cast<int16_t>(std::lround(q * loudest_ / peak));
        loudest_ = peak;
    }
    for (size_t i = 0; i < n; ++i) {
        // The test on loudest_ avoids dividing by zero when nothing but silence has been stored.
        // With loudest_ 2.0, a sample of -1.0 gives -16383.5, stored as -16384.
        const float v = std::isfinite(src[i]) && loudest_ > 0 ? src[i] * kSteps / loudest_ : 0.0f;
        data_[from + i] = static_cast<int16_t>(std::lround(std::clamp(v, -kSteps, kSteps)));
    }
}

// Exists only for clips from CreateDeferred. The mutex guards running and the handing over of
// make; the samples themselves are published by ready_.
struct AudioClip::Deferred {
    std::mutex mutex;
    std::condition_variable done;
    std::function<void(std::vector<float>&)> make;
    bool running = false;
};

AudioClip::AudioClip(std::string name, int samples, int channels, int frequency)
    : name_(std::move(name)), samples_(samples), channels_(channels), frequency_(frequency), id_(++g_nextClipId),
      data_(static_cast<size_t>(samples) * static_cast<size_t>(channels), 0) {}

AudioClip::~AudioClip() {
    liveClips().erase(id_);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
    checkShape(name, lengthSamples, channels, frequency);
    auto clip = std::make_shared<AudioClip>(std::move(name), lengthSamples, channels, frequency);
    // The table holds a weak pointer, so being listed does not keep the clip alive.
    liveClips()[clip->id_] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateDeferred(std::string name, int lengthSamples, int channels, int frequency,
                                                     std::function<void(std::vector<float>&)> make) {
    checkShape(name, lengthSamples, channels, frequency);
    // Built with zero frames so that no sample memory is taken yet; samples_ is set afterwards so
    // that length() is right from the start.
    auto clip = std::make_shared<AudioClip>(std::move(name), 0, channels, frequency);
    // The samples take their room when they are made.
    clip->samples_ = lengthSamples;
    clip->deferred_ = std::make_unique<Deferred>();
    clip->deferred_->make = std::move(make);
    // Cleared once deferred_ is in place, because Realise dereferences deferred_ whenever ready_
    // is false.
    clip->ready_.store(false, std::memory_order_release);
    liveClips()[clip->id_] = clip;
    return clip;
}

void AudioClip::Realise() const {
    // Clips from Create leave here without ever reaching deferred_, which is null for them.
    if (realised()) return;
    Deferred& d = *deferred_;
    std::unique_lock lock(d.mutex);
    // Whoever comes first makes the samples; anyone else waits for them.
    if (d.running) {
        // running stays true after the work is done, so a caller who gets the mutex late also
        // comes here, and the predicate lets it through at once.
        d.done.wait(lock, [this] { return realised(); });
        return;
    }
    if (realised()) return;
    d.running = true;
    // Moved to a local so that whatever the function captured is released when this call ends.
    std::function<void(std::vector<float>&)> make = std::move(d.make);
    lock.unlock();
    std::vector<float> made;
    try {
        // An empty function throws here as well, and so also ends in silence.
        make(made);
    } catch (...) {
        made.clear(); // silence rather than a clip that is never ready
    }
    // Sized by the announced shape, not by what was made: for 100 stereo frames and 150 values
    // made, the last 50 of the 200 stay zero.
    data_.assign(static_cast<size_t>(samples_) * static_cast<size_t>(channels_), 0);
    loudest_ = 0;
    store(0, made.data(), made.size());
    lock.lock();
    // Set under the mutex so that a waiter cannot miss the wake-up between its check and its
    // sleep. The release pairs with the acquire in realised(), so readers who skip the lock see
    // data_ and loudest_ complete.
    ready_.store(true, std::memory_order_release);
    d.done.notify_all();
}

void AudioClip::SetBackgroundMaker(std::function<void(std::shared_ptr<const AudioClip>)> make) {
    backgroundMaker() = std::move(make);
}

bool AudioClip::ReadyToPlay() const {
    if (realised()) return true;
    const auto& make = backgroundMaker();
    if (!make) {
        Realise();
        return true;
    }
    // The exchange lets a single caller hand the clip on, even if several ask at once.
    // shared_from_this needs the clip to be owned by a shared pointer.
    if (!handedOn_.exchange(true)) make(shared_from_this());
    // Asked again because the maker may have finished during the call.
    return realised();
}

std::shared_ptr<AudioClip> AudioClip::FindLive(uint64_t id) {
    auto& m = liveClips();
    auto it = m.find(id);
    // lock() gives null if the last owner has gone but the entry is still listed.
    return it == m.end() ? nullptr : it->second.lock();
}

bool AudioClip::GetData(std::vector<float>& data, int offsetSamples) const {
    Realise();
    if (offsetSamples < 0 || offsetSamples >= samples_) return false;
    const size_t from = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    // Resized to everything from the offset to the end: 100 stereo frames read from frame 40 give
    // 120 values. On failure the caller's vector is left as it was.
    data.resize(data_.size() - from);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = data_[from + i] * loudest_ / kSteps;
    return true;
}

// count is in values, not frames, so a stereo frame takes two.
bool AudioClip::GetData(float* data, size_t count, int offsetSamples) const {
    Realise();
    if (!data || offsetSamples < 0 || offsetSamples >= samples_) return false;
    size_t from = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    size_t n = std::min(count, data_.size() - from);
    for (size_t i = 0; i < n; ++i)
        data[i] = data_[from + i] * loudest_ / kSteps;
    return n > 0;
}

bool AudioClip::SetData(const std::vector<float>& data, int offsetSamples) {
    return SetData(data.data(), data.size(), offsetSamples);
}

bool AudioClip::SetData(const float* data, size_t count, int offsetSamples) {
    // Must come before the write: a deferred clip has no room yet, and making it later would
    // overwrite what was set.
    Realise();
    if (!data || offsetSamples < 0 || offsetSamples >= samples_) return false;
    size_t from = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    store(from, data, count);
    return std::min(count, data_.size() - from) > 0;
}

std::vector<float> AudioClip::AsHeld(const std::vector<float>& made, size_t values) {
    // As store() on a silent clip: the step is the loudest finite sample's.
    const size_t n = std::min(made.size(), values);
    float loudest = 0;
    for (size_t i = 0; i < n; ++i)
        if (std::isfinite(made[i])) loudest = std::max(loudest, std::fabs(made[i]));
    std::vector<float> out(values, 0.0f);
    for (size_t i = 0; i < n; ++i) {
        const float v = std::isfinite(made[i]) && loudest > 0 ? made[i] * kSteps / loudest : 0.0f;
        const auto q = static_cast<int16_t>(std::lround(std::clamp(v, -kSteps, kSteps)));
        // Keep this arithmetic in step with store() and GetData, or the results drift apart. For
        // samples 0.5 and 0.1, the second is held as 6553 and comes back as about 0.09999.
        out[i] = q * loudest / kSteps;
    }
    return out;
}

// Measured from the stored steps, since loudest_ does not fall when the loudest samples are
// overwritten.
float AudioClip::Peak() const {
    Realise();
    int p = 0;
    for (int16_t q : data_)
        p = std::max(p, std::abs(static_cast<int>(q)));
    return p * loudest_ / kSteps;
}

} // namespace engine
