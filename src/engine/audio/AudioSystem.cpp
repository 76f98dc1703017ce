/*
 * Turns each frame's real duration into whole output frames and moves the sources on by them,
 * through the mixer into the device when it wants samples, silently otherwise. Sources register
 * themselves and join maySound_ when they start to play; Advance hands that list to the mixer,
 * then drops those that have finished. The lists hold raw pointers that the system does not own,
 * so sources and listeners must unregister before they are destroyed.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_SYSTEM(AudioSystem, 500);

namespace {
AudioSystem* g_audio = nullptr;
// Frames mixed at a time, so a long Advance needs no large buffer.
constexpr int kChunkFrames = 4096;
} // namespace

AudioSystem::AudioSystem() : device_(std::make_unique<HeadlessAudioDevice>()) {
    g_audio = this;
    // The listener's switches belong to a run of the engine, not to the process.
    AudioListener::volume = 1.0f;
    AudioListener::pause = false;
}

AudioSystem::~AudioSystem() {
    // A newer system may have taken over g_audio; then it stays.
    if (g_audio == this) g_audio = nullptr;
}

AudioSystem* AudioSystem::instance() {
    return g_audio;
}

void AudioSystem::SetDevice(std::unique_ptr<AudioDevice> device) {
    // device_ is never left null, since the other methods use it unchecked.
    device_ = device ? std::move(device) : std::make_unique<HeadlessAudioDevice>();
    device_->SetPaused(appPaused_);
    Log::Info(std::string("Audio output: ") + device_->name());
}

void AudioSystem::AudioUpdate() {
    if (appPaused_) return;
    Advance(Time::unscaledDeltaTime());
}

void AudioSystem::OnApplicationPause(bool paused) {
    appPaused_ = paused;
    device_->SetPaused(paused);
}

void AudioSystem::OnShutdown() {
    device_ = std::make_unique<HeadlessAudioDevice>();
    for (AudioSource* s : sources_) {
        // Zero marks the source as unregistered, so SourceMaySound passes over it until it
        // registers again.
        s->order_ = 0;
        s->listed_ = false;
    }
    sources_.clear();
    maySound_.clear();
    listeners_.clear();
}

void AudioSystem::Advance(double seconds) {
    // Written this way round to turn away NaN as well as zero and negative times.
    if (!(seconds > 0)) return;
    pendingFrames_ += seconds * AudioMixer::kOutputRate;
    // The fraction is carried over: 1/64 s is 689.0625 frames, so 689 run now and the 0.0625 left
    // over add up to one extra frame every 16 calls.
    auto frames = static_cast<int64_t>(std::floor(pendingFrames_));
    pendingFrames_ -= static_cast<double>(frames);
    bool mixing = device_->wantsSamples();
    AudioMixer::Listener listener = mixing ? CurrentListener() : AudioMixer::Listener{};
    while (frames > 0) {
        int n = static_cast<int>(std::min<int64_t>(frames, kChunkFrames));
        frames -= n;
        if (mixing) {
            buffer_.resize(2 * static_cast<size_t>(n));
            mixer_.Mix(maySound_, listener, buffer_.data(), n);
            device_->Submit(buffer_.data(), n);
        } else {
            mixer_.Advance(maySound_, n);
        }
    }
    // Those that fell silent come back with their next play.
    std::erase_if(maySound_, [](AudioSource* s) {
        // A paused clip keeps playing_ set and so stays listed. listed_ has to be cleared with the
        // removal, or SourceMaySound would turn the next play away.
        if (s->playing_ || !s->oneShots_.empty()) return false;
        s->listed_ = false;
        return true;
    });
}

AudioListener* AudioSystem::activeListener() const {
    for (AudioListener* l : listeners_)
        if (l->isActiveAndEnabled()) return l;
    return nullptr;
}

AudioMixer::Listener AudioSystem::CurrentListener() {
    int active = 0;
    for (AudioListener* l : listeners_)
        active += l->isActiveAndEnabled() ? 1 : 0;
    if (active > 1 && !warnedListeners_) {
        warnedListeners_ = true;
        Log::Warning("There are " + std::to_string(active) + " audio listeners; only the first is heard");
    }
    AudioListener* l = activeListener();
    if (!l || !l->transform()) return {};
    return {l->transform()->position(), l->transform()->rotation()};
}

void AudioSystem::RegisterSource(AudioSource* s) {
    if (std::find(sources_.begin(), sources_.end(), s) != sources_.end()) return;
    sources_.push_back(s);
    s->order_ = ++sourceOrder_;
    s->listed_ = false;
    // Picks up a source that began to play before it was registered.
    if (s->playing_ || !s->oneShots_.empty()) SourceMaySound(s);
}

void AudioSystem::UnregisterSource(AudioSource* s) {
    sources_.erase(std::remove(sources_.begin(), sources_.end(), s), sources_.end());
    if (s->listed_) std::erase(maySound_, s);
    s->listed_ = false;
    s->order_ = 0;
}

void AudioSystem::SourceMaySound(AudioSource* s) {
    if (s->listed_ || s->order_ == 0) return;
    // Keeps the list sorted by registration: with 2 and 7 listed, 5 goes between them. The mixer
    // settles equal priorities by this order.
    auto at = std::upper_bound(maySound_.begin(), maySound_.end(), s,
                               [](const AudioSource* a, const AudioSource* b) { return a->order_ < b->order_; });
    maySound_.insert(at, s);
    s->listed_ = true;
}

void AudioSystem::RegisterListener(AudioListener* l) {
    if (std::find(listeners_.begin(), listeners_.end(), l) == listeners_.end()) listeners_.push_back(l);
}

void AudioSystem::UnregisterListener(AudioListener* l) {
    listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), l), listeners_.end());
}

} // namespace engine
