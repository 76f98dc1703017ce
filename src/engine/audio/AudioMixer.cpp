/*
 * Turns the state of the audio sources into a block of interleaved stereo, or merely moves their
 * playback on when there is no output. Mix and Advance both go through run, which picks the
 * sounding sources, orders them by priority and steps their clips and one-shots with runVoice.
 * Audible sources within maxVoices are rendered into a shared scratch buffer, filtered if asked,
 * then added to the output with the gains from ComputeGains. Positions, delays and filter state
 * live in the sources, so each block continues from the last.
 */
#include "engine/audio/AudioMixer.h"

#include "engine/GameObject.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioLowPassFilter.h"
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

// Clip frames per output frame.
double stepOf(const AudioSource& s, const AudioClip& clip) {
    // Pitch 0, or one that is not finite, holds the position still. A 22050 Hz clip at pitch 2
    // steps by 1.0 at an output rate of 44100.
    float p = std::isfinite(s.pitch) ? std::clamp(s.pitch, 0.0f, 3.0f) : 0.0f;
    return static_cast<double>(p) * clip.frequency() / AudioMixer::kOutputRate;
}

// Plays frames of a clip from pos into buf (when given), scaled; moves pos on. True when a non-looping clip ended.
// The end position is computed the same way with and without buf, so mixing and silent advancing agree.
bool runVoice(const AudioClip& clip, double& pos, double step, bool loop, float* buf, int frames, float scale) {
    const int len = clip.samples();
    // An empty clip counts as ended even when looping, which also keeps zero out of the fmod calls
    // below.
    if (len <= 0) return true;
    const double dlen = len;
    // A clip still being made elsewhere plays silence meanwhile, so the mix never waits for it.
    if (buf && !clip.ReadyToPlay()) buf = nullptr;
    if (buf) {
        const int16_t* d = clip.raw();
        const int ch = clip.channels();
        scale *= clip.step();
        for (int k = 0; k < frames; ++k) {
            // Computed from the block's start instead of summed up, to match the end position
            // worked out below.
            double p = pos + step * k;
            if (p >= dlen) {
                if (!loop) break;
                p = std::fmod(p, dlen);
            }
            int i0 = static_cast<int>(p);
            float fr = static_cast<float>(p - i0);
            int i1 = i0 + 1;
            // The neighbour of the last frame is the first one in a loop, so the seam is
            // interpolated too; otherwise the last frame is repeated. At 99.25 in a looping clip
            // of 100 frames, frame 99 counts 0.75 and frame 0 counts 0.25.
            if (i1 >= len) i1 = loop ? 0 : len - 1;
            if (ch == 1) {
                float v = (d[i0] + (d[i1] - d[i0]) * fr) * scale;
                // Added, not assigned, because a source's clip and its one-shots share the buffer.
                buf[2 * k] += v;
                buf[2 * k + 1] += v;
            } else {
                buf[2 * k] += (d[2 * i0] + (d[2 * i1] - d[2 * i0]) * fr) * scale;
                buf[2 * k + 1] += (d[2 * i0 + 1] + (d[2 * i1 + 1] - d[2 * i0 + 1]) * fr) * scale;
            }
        }
    }
    // From 90 with step 1 over 20 frames of a 100-frame clip, the end is 110: a loop goes on from
    // 10, while a single play resets to 0 and reports its end.
    double end = pos + step * frames;
    if (end >= dlen) {
        if (!loop) {
            pos = 0;
            return true;
        }
        end = std::fmod(end, dlen);
    }
    pos = end;
    return false;
}

bool sounding(const AudioSource& s, bool playing, bool paused, bool hasOneShots) {
    // A paused source holds its one-shots as well as its clip.
    if (paused || (!playing && !hasOneShots)) return false;
    return !(AudioListener::pause && !s.ignoreListenerPause);
}

} // namespace

float AudioMixer::RolloffGain(const AudioSource& s, float distance) {
    float lo = std::isfinite(s.minDistance) ? std::max(s.minDistance, 0.0f) : 1.0f;
    float hi = std::isfinite(s.maxDistance) ? std::max(s.maxDistance, lo) : lo;
    // Written as a negation so that a NaN distance also gives full gain.
    if (!(distance > lo)) return 1.0f;
    if (s.rolloffMode == AudioRolloffMode::Linear) {
        if (distance >= hi) return 0.0f;
        // Here lo < distance < hi, so the divisor is positive. With 1 and 11, a distance of 6
        // gives 0.5.
        return (hi - distance) / (hi - lo);
    }
    // Falls with inverse distance and stays level beyond hi: with 2 and 20, a distance of 8 gives
    // 0.25 and 50 gives 0.1.
    return lo / std::min(distance, hi);
}

AudioMixer::Gains AudioMixer::ComputeGains(const AudioSource& s, const Listener& listener) {
    float v = s.mute ? 0.0f : clamp01(s.volume);
    if (!s.ignoreListenerVolume) v *= clamp01(AudioListener::volume);
    float blend = clamp01(s.spatialBlend);
    float pan = std::isfinite(s.panStereo) ? std::clamp(s.panStereo, -1.0f, 1.0f) : 0.0f;
    if (blend > 0 && s.transform()) {
        Vector3 rel = s.transform()->position() - listener.position;
        float d = rel.magnitude();
        // Fades between no rolloff and full rolloff: a gain of 0.25 at blend 0.5 scales the volume
        // by 0.625.
        v *= 1.0f + (RolloffGain(s, d) - 1.0f) * blend;
        Vector3 local = Quaternion::Inverse(listener.rotation) * rel;
        // Almost on top of the listener there is no usable direction, so the sound is centred.
        float side = d > 1e-5f ? std::clamp(local.x / d, -1.0f, 1.0f) : 0.0f;
        pan = pan * (1.0f - blend) + side * blend;
    }
    // Only the far side is turned down: pan 0.5 halves the left and leaves the right whole.
    return {v * (pan > 0 ? 1.0f - pan : 1.0f), v * (pan < 0 ? 1.0f + pan : 1.0f)};
}

void AudioMixer::Mix(const std::vector<AudioSource*>& sources, const Listener& listener, float* out, int frames) {
    run(sources, &listener, out, frames);
}

void AudioMixer::Advance(const std::vector<AudioSource*>& sources, int frames) {
    run(sources, nullptr, nullptr, frames);
}

void AudioMixer::run(const std::vector<AudioSource*>& sources, const Listener* listener, float* out, int frames) {
    if (frames <= 0) return;
    if (out) std::fill(out, out + 2 * static_cast<size_t>(frames), 0.0f);
    order_.clear();
    // Sources left out here are not advanced either, which is how a pause keeps its position.
    for (AudioSource* s : sources)
        if (s && sounding(*s, s->playing_, s->paused_, !s->oneShots_.empty())) order_.push_back(s);
    // Stable by priority; an insertion sort, since stable_sort takes a buffer from the heap and few sources sound.
    for (size_t i = 1; i < order_.size(); ++i)
        for (size_t j = i; j > 0 && order_[j]->priority < order_[j - 1]->priority; --j)
            std::swap(order_[j], order_[j - 1]);

    for (size_t idx = 0; idx < order_.size(); ++idx) {
        AudioSource& s = *order_[idx];
        Gains g;
        float* buf = nullptr;
        // Sources past the limit keep a null buf and still advance below, so they are in the right
        // place if they become audible later. The listener is null when out is, so it is read only
        // inside this test.
        if (out && static_cast<int>(idx) < maxVoices) {
            g = ComputeGains(s, *listener);
            if (g.left > 0 || g.right > 0) {
                // Must be zeroed for each source, since runVoice adds to it.
                scratch_.assign(2 * static_cast<size_t>(frames), 0.0f);
                buf = scratch_.data();
            }
        }

        if (s.playing_) {
            int offset = 0;
            if (s.delayFrames_ > 0) {
                // A delay of 300 in a block of 735 frames leaves 435 to play; a delay of 1000 uses
                // up the block and keeps 265 for later ones.
                int64_t d = std::min<int64_t>(s.delayFrames_, frames);
                s.delayFrames_ -= d;
                offset = static_cast<int>(d);
            }
            if (!s.clip_) {
                s.playing_ = false;
                s.position_ = 0;
            } else if (offset < frames) {
                if (runVoice(*s.clip_, s.position_, stepOf(s, *s.clip_), s.loop, buf ? buf + 2 * offset : nullptr,
                             frames - offset, 1.0f))
                    s.playing_ = false;
            }
        }
        // One-shots ignore the start delay and never loop, but follow the source's current pitch.
        for (auto it = s.oneShots_.begin(); it != s.oneShots_.end();) {
            if (runVoice(*it->clip, it->position, stepOf(s, *it->clip), false, buf, frames, it->volumeScale))
                it = s.oneShots_.erase(it);
            else
                ++it;
        }
        if (!s.playing_ && s.oneShots_.empty()) s.filterState_[0] = s.filterState_[1] = 0;
        if (!buf) continue;

        if (!s.bypassEffects)
            if (auto* f = s.GetComponent<AudioLowPassFilter>(); f && f->isActiveAndEnabled()) {
                float cutoff =
                    std::isfinite(f->cutoffFrequency) ? std::clamp(f->cutoffFrequency, 10.0f, 22000.0f) : 22000.0f;
                // The one-pole coefficient for the cutoff at the output rate: 5000 Hz gives about
                // 0.51, and lower cutoffs give less, so the output follows more slowly.
                float a = 1.0f - std::exp(-6.2831853f * cutoff / kOutputRate);
                for (int c = 0; c < 2; ++c) {
                    // Each side resumes from its own last output, so the filter does not jump
                    // between blocks.
                    float y = s.filterState_[c];
                    for (int k = 0; k < frames; ++k) {
                        float& x = buf[2 * k + c];
                        y += a * (x - y);
                        x = y;
                    }
                    s.filterState_[c] = y;
                }
            }
        for (int k = 0; k < frames; ++k) {
            out[2 * k] += buf[2 * k] * g.left;
            out[2 * k + 1] += buf[2 * k + 1] * g.right;
        }
    }
}

} // namespace engine
