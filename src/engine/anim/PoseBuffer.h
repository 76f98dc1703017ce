#pragma once
// Blending of sampled clips into one local pose per bone, and writing that pose to the bones.

#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Transform.h"

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AnimationClip;

// A transform a player animates, found by its path below the player's object.
struct AnimationBone {
    std::string path;
    Ref<Transform> transform;
    // The bone's local rotation when it was bound; fills the Euler or quaternion components a clip leaves out.
    Vector3 restEuler;
    Quaternion restRotation;
};

// A clip's curves mapped to bone indices of a player; rebuilt when the clip or the player's bones change.
struct ClipBinding {
    const AnimationClip* clip = nullptr;
    uint32_t version = 0;
    uint32_t generation = 0;
    std::vector<int> bones;
};

// Weighted sums of positions, rotations and scales per bone, filled clip by clip and layer by layer.
class PoseBuffer {
public:
    void Reset(size_t boneCount);
    // Adds one clip at a clip-local time; binding maps each curve of the clip to a bone index (-1: none).
    void AddClip(const AnimationClip& clip, const std::vector<int>& binding, float time, float weight,
                 const std::vector<AnimationBone>& bones);
    // Clip-list layering: this buffer holds the higher layers; the layer takes what weight is left per channel.
    void TakeRemaining(const PoseBuffer& layer);
    // Animator layering: the layer's pose replaces what is below by the layer weight; where nothing below
    // drives a channel the bone's current value is blended from.
    void BlendOver(const PoseBuffer& layer, float layerWeight, const std::vector<AnimationBone>& bones);
    // Writes every channel that has weight (normalised by it) to its bone.
    void Apply(const std::vector<AnimationBone>& bones) const;
    bool empty() const { return touched_.empty(); }

private:
    struct Channels {
        Vector3 pos, posW;
        Vector4 rot;
        float rotW = 0;
        Vector3 scale, scaleW;
    };
    struct RotationSample {
        Vector3 euler;
        Vector4 quat;
        uint8_t eulerMask = 0, quatMask = 0;
    };
    void touch(int bone);
    static void addRotation(Channels& c, Quaternion q, float w);

    std::vector<Channels> ch_;
    std::vector<uint8_t> isTouched_;
    std::vector<int> touched_;
    std::vector<RotationSample> rotations_;
    std::vector<int> rotated_;
};

} // namespace engine
