#include "engine/audio/AudioClip.h"

#include "engine/Log.h"

#include <algorithm>
#include <cmath>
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
constexpr float kSteps = 32767;          // steps of the loudest sample
} // namespace

AudioClip::AudioClip(std::string name, int samples, int channels, int frequency)
    : name_(std::move(name)), samples_(samples), channels_(channels), frequency_(frequency), id_(++g_nextClipId),
      data_(static_cast<size_t>(samples) * static_cast<size_t>(channels), 0) {}

AudioClip::~AudioClip() {
    liveClips().erase(id_);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int lengthSamples, int channels, int frequency) {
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
    auto clip = std::make_shared<AudioClip>(std::move(name), lengthSamples, channels, frequency);
    liveClips()[clip->id_] = clip;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::FindLive(uint64_t id) {
    auto& m = liveClips();
    auto it = m.find(id);
    return it == m.end() ? nullptr : it->second.lock();
}

bool AudioClip::GetData(std::vector<float>& data, int offsetSamples) const {
    if (offsetSamples < 0 || offsetSamples >= samples_) return false;
    const size_t from = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    data.resize(data_.size() - from);
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = data_[from + i] * step_;
    return true;
}

bool AudioClip::GetData(float* data, size_t count, int offsetSamples) const {
    if (!data || offsetSamples < 0 || offsetSamples >= samples_) return false;
    size_t from = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    size_t n = std::min(count, data_.size() - from);
    for (size_t i = 0; i < n; ++i)
        data[i] = data_[from + i] * step_;
    return n > 0;
}

bool AudioClip::SetData(const std::vector<float>& data, int offsetSamples) {
    return SetData(data.data(), data.size(), offsetSamples);
}

bool AudioClip::SetData(const float* data, size_t count, int offsetSamples) {
    if (!data || offsetSamples < 0 || offsetSamples >= samples_) return false;
    size_t from = static_cast<size_t>(offsetSamples) * static_cast<size_t>(channels_);
    size_t n = std::min(count, data_.size() - from);
    // Non-finite samples would poison every mix they reach.
    float peak = 0;
    for (size_t i = 0; i < n; ++i)
        if (std::isfinite(data[i])) peak = std::max(peak, std::fabs(data[i]));
    if (peak > step_ * kSteps) {
        // Louder than the steps reach: the samples already in take the new, coarser step.
        const float coarser = peak / kSteps;
        for (int16_t& q : data_)
            q = static_cast<int16_t>(std::lround(q * step_ / coarser));
        step_ = coarser;
    }
    for (size_t i = 0; i < n; ++i) {
        const float v = std::isfinite(data[i]) && step_ > 0 ? data[i] / step_ : 0.0f;
        data_[from + i] = static_cast<int16_t>(std::lround(std::clamp(v, -kSteps, kSteps)));
    }
    return n > 0;
}

float AudioClip::Peak() const {
    int p = 0;
    for (int16_t q : data_)
        p = std::max(p, std::abs(static_cast<int>(q)));
    return p * step_;
}

} // namespace engine
