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
uint64_t g_nextClipId = 0;
constexpr int kMaxFrames = 192000 * 600; // ten minutes at the highest rate: anything larger is a mistake

// Non-finite samples would poison every mix they reach.
void copyIn(std::vector<float>& data, size_t from, const float* src, size_t count) {
    size_t n = std::min(count, data.size() - from);
    for (size_t i = 0; i < n; ++i)
        data[from + i] = std::isfinite(src[i]) ? src[i] : 0.0f;
}

// The checks of Create, shared with CreateDeferred.
void checkShape(const std::string& name, int& lengthSamples, int& channels, int& frequency) {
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

struct AudioClip::Deferred {
    std::mutex mutex;
    std::condition_variable done;
    std::function<void(std::vector<float>&)> make;
    bool running = false;
};

AudioClip::AudioClip(std::string name, int samples, int channels, int frequency)
    : name_(std::move(name)), samples_(samples), channels_(channels), frequency_(frequency), id_(++g_nextClipId),
      data_(static_cast<size_t>(samples) * static_cast<size_t>(channels), 0.0f) {}

AudioClip::~AudioClip() {
    liveClips().erase(id_);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
    checkShape(name, lengthSamples, channels, frequency);
    auto clip = std::make_shared<AudioClip>(std::move(name), lengthSamples, channels, frequency);
    liveClips()[clip->id_] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateDeferred(std::string name, int lengthSamples, int channels, int frequency,
                                                     std::function<void(std::vector<float>&)> make) {
    checkShape(name, lengthSamples, channels, frequency);
    auto clip = std::make_shared<AudioClip>(std::move(name), 0, channels, frequency);
    // The samples take their room when they are made.
    clip->samples_ = lengthSamples;
    clip->deferred_ = std::make_unique<Deferred>();
    clip->deferred_->make = std::move(make);
    clip->ready_.store(false, std::memory_order_release);
    liveClips()[clip->id_] = clip;
    return clip;
}

void AudioClip::Realise() const {
    if (realised()) return;
    Deferred& d = *deferred_;
    std::unique_lock lock(d.mutex);
    // Whoever comes first makes the samples; anyone else waits for them.
    if (d.running) {
        d.done.wait(lock, [this] { return realised(); });
        return;
    }
    if (realised()) return;
    d.running = true;
    std::function<void(std::vector<float>&)> make = std::move(d.make);
    lock.unlock();
    std::vector<float> made;
    try {
        make(made);
    } catch (...) {
        made.clear(); // silence rather than a clip that is never ready
    }
    data_.assign(static_cast<size_t>(samples_) * static_cast<size_t>(channels_), 0.0f);
    copyIn(data_, 0, made.data(), made.size());
    lock.lock();
    ready_.store(true, std::memory_order_release);
    d.done.notify_all();
}

std::shared_ptr<AudioClip> AudioClip::FindLive(uint64_t id) {
    auto& m = liveClips();
    auto it = m.find(id);
    return it == m.end() ? nullptr : it->second.lock();
}

bool AudioClip::GetData(std::vector<float>& data, int offsetSamples) const {
    Realise();
    if (offsetSamples < 0 || offsetSamples >= samples_) return false;
    data.assign(data_.begin() + static_cast<ptrdiff_t>(offsetSamples) * channels_, data_.end());
    return true;
}

bool AudioClip::GetData(float* data, size_t count, int offsetSamples) const {
    Realise();
    if (!data || offsetSamples < 0 || offsetSamples >= samples_) return false;
    size_t from = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    size_t n = std::min(count, data_.size() - from);
    std::copy_n(data_.begin() + static_cast<ptrdiff_t>(from), n, data);
    return n > 0;
}

bool AudioClip::SetData(const std::vector<float>& data, int offsetSamples) {
    return SetData(data.data(), data.size(), offsetSamples);
}

bool AudioClip::SetData(const float* data, size_t count, int offsetSamples) {
    Realise();
    if (!data || offsetSamples < 0 || offsetSamples >= samples_) return false;
    size_t from = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    copyIn(data_, from, data, count);
    return std::min(count, data_.size() - from) > 0;
}

float AudioClip::Peak() const {
    Realise();
    float p = 0;
    for (float s : data_)
        p = std::max(p, std::fabs(s));
    return p;
}

} // namespace engine
