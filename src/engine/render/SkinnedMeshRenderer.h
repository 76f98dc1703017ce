#pragma once
// Draws a mesh whose vertices follow bones (one bone per vertex, rigid); without bone data it draws like a
// MeshRenderer at its own transform.

#include "engine/render/AssetCodecs.h"
#include "engine/render/Renderer.h"

#include <memory>
#include <vector>

namespace engine {

class SkinnedMeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Ref<Transform>> bones;
    Ref<Transform> rootBone;
    // Keep drawing while no camera sees the bounds (no effect on skinning here).
    bool updateWhenOffscreen = false;

    bool worldBounds(Bounds& out) const override;
    void CollectDraws(const CameraView& view, std::vector<DrawItem>& out) override;
    // The skinned copy has the shared mesh's triangles, so counting needs no skinning.
    void CountDraws(const CameraView& view, int& draws, int64_t& triangles) override;
    void describe(Fields& f) override;

    // Skinned positions in world space, recomputed at most once per frame.
    const Mesh* skinnedMesh() const;

protected:
    const std::shared_ptr<Mesh>& drawMesh() const override { return sharedMesh; }

private:
    bool skinned() const;
    void skin() const;
    // Per bone slot, the boxes of the vertices that slot moves: in the bone's bind space (for a live bone) and in
    // mesh space (for a missing bone, which leaves them at the renderer's transform). Rebuilt when the mesh or the
    // bone list changes.
    struct BoneBox {
        Vector3 bindMin, bindMax, meshMin, meshMax;
        bool used = false;
    };
    void refreshBoneBoxes() const;
    mutable std::shared_ptr<Mesh> skinned_;
    mutable int64_t skinnedFrame_ = -1;
    // The shared mesh the skinned copy took its uv, colours and triangles from, and its versions then.
    mutable uint64_t skinnedFrom_ = 0, skinnedFromVersion_ = 0, skinnedFromTriangles_ = 0;
    mutable std::vector<Matrix4x4> mats_;
    mutable std::vector<BoneBox> boneBoxes_;
    mutable std::shared_ptr<const Mesh> boxesMesh_;
    mutable uint64_t boxesVersion_ = 0;
    mutable size_t boxesBones_ = 0;
};

} // namespace engine
