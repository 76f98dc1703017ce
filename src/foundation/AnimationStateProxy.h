#pragma once
// Stands in for a clip state of the animation proxy: the clip, its length and the values callers store on it.

#include "engine/anim/AnimationClip.h"

#include <memory>
#include <string>

namespace Framework::AnimationProxy {

class AnimatorAdapter;

// Owned by its adapter. time, weight, layer and wrapMode are kept for callers; playback does not use them.
class AnimationStateProxy {
public:
    AnimationStateProxy(AnimatorAdapter* adapter, std::string stateName);

    // The stored flag, or else whether the adapter reports the state playing.
    bool enabled() const;
    void SetEnabled(bool on) { m_enabled = on; }
    // Always 1: the speed belongs to the whole animator.
    float speed() const { return 1.0f; }
    // Sets the playback speed of the whole animator.
    void SetSpeed(float value);
    void AddMixingTransform(void*) {}

    AnimatorAdapter* m_Adapter;
    std::string name;
    float time = 0;
    bool m_enabled = true;
    float weight = 1;
    int layer = 0;
    engine::WrapMode wrapMode = engine::WrapMode::Default;
    float length = 1;
    std::shared_ptr<engine::AnimationClip> clip;
};

} // namespace Framework::AnimationProxy
