#pragma once
// One clip of a clip-list Animation component and its playback: time, speed, weight, layer, wrap mode.

#include "engine/anim/AnimationClip.h"
#include "engine/anim/PoseBuffer.h"

#include <memory>
#include <string>

namespace engine {

// Playback of one clip of an Animation component; the public fields may be changed freely by game code.
class AnimationState {
public:
    float time = 0; // seconds; keeps counting across loops
    float speed = 1;
    float weight = 0;
    bool enabled = false; // playing
    WrapMode wrapMode = WrapMode::Default;
    int layer = 0; // higher layers take their weight first

    const std::string& name() const { return name_; }
    const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
    float length() const { return clip_ ? clip_->length() : 0.0f; }
    float normalizedTime() const;
    void SetNormalizedTime(float t);
    // Speed in lengths per second.
    float normalizedSpeed() const;
    void SetNormalizedSpeed(float s);
    // The wrap mode playback uses: the state's own, else the clip's (Once when neither says).
    WrapMode effectiveWrapMode() const;
    // The clip-local time the pose is sampled at.
    float sampleTime() const;

private:
    friend class Animation;
    std::string name_;
    std::shared_ptr<AnimationClip> clip_;
    bool fading_ = false;
    bool stopWhenFaded_ = false;
    float fadeTarget_ = 0;
    float fadeRate_ = 0; // weight per second
    bool wasEnabled_ = false;
    float endedSample_ = -1; // clip time of the last pose of a Once clip that ended in the last step
    float endedWeight_ = 0;
    ClipBinding binding_;
};

} // namespace engine
