/*
 * Sets the playback state of a source: flags, positions, the delay and the one-shot list, without
 * producing any sound itself. A play goes through canPlay, which also registers the source, then
 * changes the state, and only then calls mayNowSound, so that the system takes the source onto its
 * list to be mixed. Registration has to come first, since SourceMaySound ignores an unregistered
 * source. Where no AudioSystem exists, the state still changes and nothing else happens.
 */
#include "engine/audio/AudioSource.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource);

AudioSource::~AudioSource() {
    // Also done in OnDestroy; a second call finds nothing to remove. The system keeps raw
    // pointers, so none may outlive the source.
    if (auto* s = AudioSystem::instance()) s->UnregisterSource(this);
}

void AudioSource::registerWithSystem() {
    if (auto* s = AudioSystem::instance()) s->RegisterSource(this);
}

void AudioSource::mayNowSound() {
    if (auto* s = AudioSystem::instance()) s->SourceMaySound(this);
}

void AudioSource::describe(Fields& f) {
    f("clip", clip_)("volume", volume)("pitch", pitch)("loop", loop)("mute", mute)("playOnAwake", playOnAwake);
    f("spatialBlend", spatialBlend)("panStereo", panStereo)("minDistance", minDistance)("maxDistance", maxDistance);
    f("rolloffMode", rolloffMode)("priority", priority)("ignoreListenerPause", ignoreListenerPause);
    f("ignoreListenerVolume", ignoreListenerVolume)("bypassEffects", bypassEffects);
}

void AudioSource::Awake() {
    registerWithSystem();
}

void AudioSource::OnEnable() {
    registerWithSystem();
    if (playOnAwake && clip_) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
    if (auto* s = AudioSystem::instance()) s->UnregisterSource(this);
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    playing_ = false;
    position_ = 0;
    delayFrames_ = 0;
    // paused_ also holds the one-shots, which a new clip leaves alone; clearing it would set them
    // going again.
    if (oneShots_.empty()) paused_ = false;
}

bool AudioSource::isPlaying() const {
    return !paused_ && (playing_ || !oneShots_.empty());
}

float AudioSource::time() const {
    return clip_ ? static_cast<float>(position_ / clip_->frequency()) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    if (!clip_ || !std::isfinite(seconds)) return;
    position_ =
        std::clamp(static_cast<double>(seconds) * clip_->frequency(), 0.0, static_cast<double>(clip_->samples()));
}

int AudioSource::timeSamples() const {
    return static_cast<int>(position_);
}

void AudioSource::SetTimeSamples(int samples) {
    if (!clip_) return;
    position_ = std::clamp(samples, 0, clip_->samples());
}

bool AudioSource::canPlay() {
    GameObject* go = gameObject();
    if (go && go->activeInHierarchy() && enabled() && alive()) {
        registerWithSystem();
        return true;
    }
    Log::Warning("Can not play a disabled audio source", go);
    return false;
}

void AudioSource::Play() {
    if (!canPlay() || !clip_) return;
    // Only a clip already sounding rewinds. One paused at 3 s goes on from 3 s, and one still
    // waiting for its delay starts at once from its current position.
    if (playing_ && !paused_ && delayFrames_ == 0) position_ = 0;
    playing_ = true;
    paused_ = false;
    delayFrames_ = 0;
    mayNowSound();
}

void AudioSource::PlayDelayed(float delay) {
    if (!canPlay() || !clip_) return;
    if (playing_ && !paused_ && delayFrames_ == 0) position_ = 0;
    playing_ = true;
    paused_ = false;
    // Half a second becomes 22050 output frames; a negative, infinite or NaN delay counts as none.
    delayFrames_ =
        std::isfinite(delay) && delay > 0 ? std::llround(static_cast<double>(delay) * AudioMixer::kOutputRate) : 0;
    mayNowSound();
}

// The source stays on the system's list until Advance next prunes it.
void AudioSource::Stop() {
    playing_ = false;
    paused_ = false;
    position_ = 0;
    delayFrames_ = 0;
    oneShots_.clear();
    filterState_[0] = filterState_[1] = 0;
}

void AudioSource::Pause() {
    if (playing_ || !oneShots_.empty()) paused_ = true;
}

void AudioSource::UnPause() {
    paused_ = false;
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) {
        Log::Warning("PlayOneShot was called with no clip", gameObject());
        return;
    }
    if (!canPlay()) return;
    // A hard cap: a loop that fires one-shots every frame must not grow without bound.
    if (oneShots_.size() >= 64) oneShots_.erase(oneShots_.begin());
    oneShots_.push_back({clip, 0.0, std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f});
    // One flag pauses the clip and the one-shots together, so this also resumes a paused clip.
    paused_ = false;
    mayNowSound();
}

} // namespace engine
