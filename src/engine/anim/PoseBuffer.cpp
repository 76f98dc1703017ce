/*
 * Accumulates weighted bone poses and writes the result to transforms. Each channel holds a sum
 * and its total weight, so a value is read back as sum divided by weight; AddClip adds clips,
 * while TakeRemaining and BlendOver merge in another buffer. Reset must size the buffer first, and
 * for merging it must cover every bone touched in the other one. The touched list lets each pass
 * visit just the bones written since the last Reset.
 */
#include "engine/anim/PoseBuffer.h"

#include "engine/anim/AnimationClip.h"

#include <cmath>

namespace engine {

namespace {

Vector4 toVec(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}

// Summed quaternions are not unit length. A sum near zero has no usable direction, so the fallback
// is returned instead of dividing by it.
Quaternion normalised(Vector4 v, Quaternion fallback) {
    const float m = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z + v.w * v.w);
    if (m < 1e-6f) return fallback;
    return {v.x / m, v.y / m, v.z / m, v.w / m};
}

float& component(Vector4& v, int i) {
    return i == 0 ? v.x : i == 1 ? v.y : i == 2 ? v.z : v.w;
}

} // namespace

// Clears just the touched bones, so the cost follows what was animated. Storage grows but never
// shrinks, hence the bounds check against the bone list in Apply.
void PoseBuffer::Reset(size_t boneCount) {
    for (int b : touched_) {
        ch_[b] = Channels{};
        isTouched_[b] = 0;
    }
    touched_.clear();
    if (ch_.size() < boneCount) {
        ch_.resize(boneCount);
        isTouched_.resize(boneCount, 0);
        rotations_.resize(boneCount);
    }
}

// The flag keeps a bone from entering the list twice; every write to a channel needs this call, or
// Reset would leave the value behind and Apply would skip it.
void PoseBuffer::touch(int bone) {
    if (!isTouched_[bone]) {
        isTouched_[bone] = 1;
        touched_.push_back(bone);
    }
}

void PoseBuffer::addRotation(Channels& c, Quaternion q, float w) {
    // Quaternions q and -q are the same rotation; keep the sum on one side so they do not cancel.
    if (c.rotW > 0 && (c.rot.x * q.x + c.rot.y * q.y + c.rot.z * q.z + c.rot.w * q.w) < 0) q = {-q.x, -q.y, -q.z, -q.w};
    c.rot = c.rot + toVec(q) * w;
    c.rotW += w;
}

void PoseBuffer::AddClip(const AnimationClip& clip, const std::vector<int>& binding, float time, float weight,
                         const std::vector<AnimationBone>& bones) {
    if (weight <= 0) return;
    const auto& curves = clip.curves();
    const size_t n = std::min(curves.size(), binding.size());
    for (size_t i = 0; i < n; ++i) {
        const int b = binding[i];
        // A negative binding marks a curve with no bone to drive.
        if (b < 0 || static_cast<size_t>(b) >= ch_.size()) continue;
        const ClipCurve& c = curves[i];
        const float v = c.curve.Evaluate(time);
        const int p = static_cast<int>(c.property);
        Channels& ch = ch_[b];
        // The range tests depend on the enum order position, rotation, quaternion, scale, and the
        // property value is used directly as the axis index. Values 2 at weight 0.25 and 6 at 0.75
        // sum to 5 with weight 1.
        if (p <= static_cast<int>(Property::PositionZ)) {
            ch.pos[p] += v * weight;
            ch.posW[p] += weight;
            touch(b);
        } else if (p <= static_cast<int>(Property::RotationZ)) {
            RotationSample& r = rotations_[b];
            // Empty masks mean this clip has not reached the bone yet, so it is listed once
            // however many rotation curves it has.
            if (!r.eulerMask && !r.quatMask) rotated_.push_back(b);
            const int a = p - static_cast<int>(Property::RotationX);
            r.euler[a] = v;
            r.eulerMask |= static_cast<uint8_t>(1 << a);
        } else if (p <= static_cast<int>(Property::QuaternionW)) {
            RotationSample& r = rotations_[b];
            if (!r.eulerMask && !r.quatMask) rotated_.push_back(b);
            const int a = p - static_cast<int>(Property::QuaternionX);
            component(r.quat, a) = v;
            r.quatMask |= static_cast<uint8_t>(1 << a);
        } else if (p <= static_cast<int>(Property::ScaleZ)) {
            const int a = p - static_cast<int>(Property::ScaleX);
            ch.scale[a] += v * weight;
            ch.scaleW[a] += weight;
            touch(b);
        }
    }
    // Rotations are whole per bone: components the clip leaves out come from the bone's rest rotation.
    for (int b : rotated_) {
        RotationSample& r = rotations_[b];
        const AnimationBone& bone = bones[b];
        Quaternion q;
        // If a clip has both quaternion and Euler curves for a bone, the quaternion ones win and
        // the Euler values are dropped.
        if (r.quatMask) {
            Vector4 v = toVec(bone.restRotation);
            for (int a = 0; a < 4; ++a)
                if (r.quatMask & (1 << a)) component(v, a) = component(r.quat, a);
            q = normalised(v, bone.restRotation);
        } else {
            Vector3 e = bone.restEuler;
            for (int a = 0; a < 3; ++a)
                if (r.eulerMask & (1 << a)) e[a] = r.euler[a];
            q = Quaternion::Euler(e);
        }
        addRotation(ch_[b], q, weight);
        touch(b);
        // Clears the masks so the next clip starts from rest values rather than this clip's
        // components.
        r = RotationSample{};
    }
    rotated_.clear();
}

// Fills each channel only up to a total weight of 1, so what is already here takes priority. With
// 0.75 present and a layer sum of 4 at weight 0.5, take is 0.25: 2 is added and the weight reaches
// 1.
void PoseBuffer::TakeRemaining(const PoseBuffer& layer) {
    for (int b : layer.touched_) {
        const Channels& l = layer.ch_[b];
        Channels& c = ch_[b];
        bool any = false;
        for (int a = 0; a < 3; ++a) {
            if (l.posW[a] > 0 && c.posW[a] < 1) {
                const float take = std::min(l.posW[a], 1 - c.posW[a]);
                c.pos[a] += l.pos[a] * (take / l.posW[a]);
                c.posW[a] += take;
                any = true;
            }
            if (l.scaleW[a] > 0 && c.scaleW[a] < 1) {
                const float take = std::min(l.scaleW[a], 1 - c.scaleW[a]);
                c.scale[a] += l.scale[a] * (take / l.scaleW[a]);
                c.scaleW[a] += take;
                any = true;
            }
        }
        if (l.rotW > 0 && c.rotW < 1) {
            const float take = std::min(l.rotW, 1 - c.rotW);
            addRotation(c, normalised(l.rot, Quaternion::identity()), take);
            any = true;
        }
        if (any) touch(b);
    }
}

// Blends the layer's averaged values over what is here. A channel without weight starts from the
// transform's present local value, or from the layer's own value when there is no transform. Base
// 2, layer 6 and weight 0.25 give 3.
void PoseBuffer::BlendOver(const PoseBuffer& layer, float layerWeight, const std::vector<AnimationBone>& bones) {
    if (layerWeight <= 0) return;
    const float lw = std::min(layerWeight, 1.0f);
    for (int b : layer.touched_) {
        const Channels& l = layer.ch_[b];
        Channels& c = ch_[b];
        const Transform* t = bones[b].transform.get();
        for (int a = 0; a < 3; ++a) {
            if (l.posW[a] > 0) {
                const float v = l.pos[a] / l.posW[a];
                const float base = c.posW[a] > 0 ? c.pos[a] / c.posW[a] : (t ? t->localPosition()[a] : v);
                c.pos[a] = base + (v - base) * lw;
                // The blended value is now a finished average, so its weight becomes 1 and later
                // division leaves it unchanged.
                c.posW[a] = 1;
            }
            if (l.scaleW[a] > 0) {
                const float v = l.scale[a] / l.scaleW[a];
                const float base = c.scaleW[a] > 0 ? c.scale[a] / c.scaleW[a] : (t ? t->localScale()[a] : v);
                c.scale[a] = base + (v - base) * lw;
                c.scaleW[a] = 1;
            }
        }
        if (l.rotW > 0) {
            const Quaternion v = normalised(l.rot, Quaternion::identity());
            Quaternion r = v;
            if (lw < 1) {
                const Quaternion base =
                    c.rotW > 0 ? normalised(c.rot, Quaternion::identity()) : (t ? t->localRotation() : v);
                r = Quaternion::Slerp(base, v, lw);
            }
            c.rot = toVec(r);
            c.rotW = 1;
        }
        touch(b);
    }
}

// Dividing by the weight means a partial total still gives the full value: a sum of 3 at weight
// 0.5 writes 6. Axes without weight keep the transform's current value.
void PoseBuffer::Apply(const std::vector<AnimationBone>& bones) const {
    for (int b : touched_) {
        if (static_cast<size_t>(b) >= bones.size()) continue;
        Transform* t = bones[b].transform.get();
        if (!t) continue;
        const Channels& c = ch_[b];
        if (c.posW.x > 0 || c.posW.y > 0 || c.posW.z > 0) {
            Vector3 p = t->localPosition();
            for (int a = 0; a < 3; ++a)
                if (c.posW[a] > 0) p[a] = c.pos[a] / c.posW[a];
            t->SetLocalPosition(p);
        }
        if (c.rotW > 0) t->SetLocalRotation(normalised(c.rot, t->localRotation()));
        if (c.scaleW.x > 0 || c.scaleW.y > 0 || c.scaleW.z > 0) {
            Vector3 s = t->localScale();
            for (int a = 0; a < 3; ++a)
                if (c.scaleW[a] > 0) s[a] = c.scale[a] / c.scaleW[a];
            t->SetLocalScale(s);
        }
    }
}

} // namespace engine
