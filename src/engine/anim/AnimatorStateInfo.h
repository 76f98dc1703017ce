#pragma once
// Snapshots of an animator layer: the state playing or being faded to, the transition and the clips in use.

#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AnimationClip;

// What a layer of an Animator plays; a copy, safe to keep.
struct AnimatorStateInfo {
    std::string name;      // state name; empty when the layer plays nothing
    std::string layerName; // IsName also accepts "LayerName.StateName"
    int shortNameHash = 0;
    int fullPathHash = 0;
    // Unwrapped: the whole part counts completed loops; keeps growing past 1 for clips that do not loop.
    float normalizedTime = 0;
    float length = 0;          // clip length in seconds
    float speed = 1;           // the state's own speed
    float speedMultiplier = 1; // value of the state's speed parameter, 1 without one
    bool loop = false;

    bool IsName(std::string_view n) const {
        if (name.empty()) return false;
        if (n == name) return true;
        return n.size() == layerName.size() + 1 + name.size() && n.substr(0, layerName.size()) == layerName &&
               n[layerName.size()] == '.' && n.substr(layerName.size() + 1) == name;
    }
    bool valid() const { return !name.empty(); }
};

// Progress of a layer's cross-fade.
struct AnimatorTransitionInfo {
    float normalizedTime = 0; // 0 at the start of the fade, 1 at its end
    float duration = 0;       // seconds
};

// A clip contributing to a layer and its share of the layer's pose.
struct AnimatorClipInfo {
    std::shared_ptr<AnimationClip> clip;
    float weight = 0;
};

} // namespace engine
