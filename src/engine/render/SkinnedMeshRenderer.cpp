/*
 * Moves each vertex of a shared mesh by the matrix of one bone and draws the result as a
 * world-space copy. When the mesh lacks usable bone data, bounds and drawing fall back to the base
 * renderer. Bounds come from cached per-bone boxes and counts from the shared mesh, so neither
 * needs the vertices skinned. The caches are mutable and filled by const methods, so even const
 * calls on one renderer must not overlap between threads.
 */
#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/render/RenderTypes.h"

#include <algorithm>

namespace engine {

ENGINE_REGISTER_COMPONENT(SkinnedMeshRenderer);

// The sizes must match because skin and refreshBoneBoxes read boneIndices by vertex number without
// a check of their own.
bool SkinnedMeshRenderer::skinned() const {
    return sharedMesh && !bones.empty() && sharedMesh->boneIndices.size() == sharedMesh->vertices.size();
}

// Call only when skinned() holds, since sharedMesh is dereferenced at once.
void SkinnedMeshRenderer::skin() const {
    // Bones moved after the first call in a frame show up in the next frame's skinning.
    if (skinnedFrame_ == Time::frameCount() && skinned_) return;
    skinnedFrame_ = Time::frameCount();
    const Mesh& src = *sharedMesh;
    if (!skinned_) skinned_ = std::make_shared<Mesh>();
    Mesh& dst = *skinned_;
    // Uv, colours and triangles are the shared mesh's: copied when it changes, so most frames only move vertices.
    const bool sameSource = skinnedFrom_ == src.id() && skinnedFromVersion_ == src.version();
    mats_.resize(bones.size());
    Matrix4x4 own = transform()->localToWorldMatrix();
    for (size_t b = 0; b < bones.size(); ++b) {
        // The bind pose takes a vertex from mesh space to bone space, then the bone takes it to
        // the world. With a bind that shifts by (0, -1, 0) and an unrotated, unscaled bone at (3,
        // 0, 0), vertex (0, 1.5, 0) becomes (0, 0.5, 0), then (3, 0.5, 0).
        Matrix4x4 bind = b < src.bindposes.size() ? src.bindposes[b] : Matrix4x4::identity();
        // A missing bone leaves its vertices where the renderer's own transform puts them.
        mats_[b] = bones[b] ? bones[b]->localToWorldMatrix() * bind : own;
    }
    dst.vertices.resize(src.vertices.size());
    dst.normals.resize(src.vertices.size());
    for (size_t i = 0; i < src.vertices.size(); ++i) {
        uint8_t bi = src.boneIndices[i];
        // With 4 bones, index 7 has no matrix and uses the renderer's own transform.
        const Matrix4x4& m = bi < mats_.size() ? mats_[bi] : own;
        dst.vertices[i] = m.MultiplyPoint(src.vertices[i]);
        // Scale in the matrix changes a normal's length, hence the normalizing; a vertex without a
        // normal starts from up.
        dst.normals[i] = m.MultiplyVector(i < src.normals.size() ? src.normals[i] : Vector3::up()).normalized();
    }
    if (!sameSource) {
        dst.name = src.name + " (skinned)";
        dst.uv = src.uv;
        dst.colors = src.colors;
        // A change that leaves the triangle version alone, to uv for instance, skips copying the
        // triangles.
        if (skinnedFrom_ != src.id() || skinnedFromTriangles_ != src.trianglesVersion()) {
            dst.SetSubMeshCount(src.subMeshCount());
            for (int s = 0; s < src.subMeshCount(); ++s)
                dst.SetTriangles(src.GetTriangles(s), s);
        }
        skinnedFrom_ = src.id();
        skinnedFromVersion_ = src.version();
        skinnedFromTriangles_ = src.trianglesVersion();
    }
    dst.RecalculateBounds();
    if (sameSource)
        dst.MarkVerticesMoved();
    else
        dst.MarkChanged();
}

// The renderer keeps ownership, and later skinning rewrites this same mesh in place.
const Mesh* SkinnedMeshRenderer::skinnedMesh() const {
    if (!skinned()) return nullptr;
    skin();
    return skinned_.get();
}

void SkinnedMeshRenderer::refreshBoneBoxes() const {
    const Mesh& src = *sharedMesh;
    // Bone movement is no reason to rebuild, as the boxes are in bind and mesh space. Holding the
    // mesh by shared_ptr keeps its address from being reused by another mesh while it serves as
    // the key.
    if (boxesMesh_ == sharedMesh && boxesVersion_ == src.version() && boxesBones_ == bones.size()) return;
    boxesMesh_ = sharedMesh;
    boxesVersion_ = src.version();
    boxesBones_ = bones.size();
    // The last slot gathers the vertices whose bone index is past the bone list.
    boneBoxes_.assign(bones.size() + 1, BoneBox{});
    auto grow = [](Vector3& lo, Vector3& hi, Vector3 p, bool first) {
        lo = first ? p : Vector3::Min(lo, p);
        hi = first ? p : Vector3::Max(hi, p);
    };
    for (size_t i = 0; i < src.vertices.size(); ++i) {
        // With 4 bones, indices 0 to 3 keep their slot and index 7 lands in slot 4, the last.
        const size_t slot = std::min<size_t>(src.boneIndices[i], bones.size());
        BoneBox& box = boneBoxes_[slot];
        const Vector3 v = src.vertices[i];
        const Vector3 bound = slot < src.bindposes.size() ? src.bindposes[slot].MultiplyPoint(v) : v;
        grow(box.meshMin, box.meshMax, v, !box.used);
        grow(box.bindMin, box.bindMax, bound, !box.used);
        // Set only after both grow calls, so that the slot's first vertex starts both boxes
        // instead of being merged with their initial corners.
        box.used = true;
    }
}

// From the bones' placements rather than the skinned vertices: each bone's box of its vertices taken to the world.
// It holds every skinned vertex (a box around a moved box), so culling never drops what is drawn.
bool SkinnedMeshRenderer::worldBounds(Bounds& out) const {
    if (!skinned()) return Renderer::worldBounds(out);
    // Without vertices no box is used, and lo and hi would never be set.
    if (sharedMesh->vertexCount() == 0) return false;
    refreshBoneBoxes();
    Vector3 lo, hi;
    bool first = true;
    auto addBox = [&](const Matrix4x4& m, Vector3 bmin, Vector3 bmax) {
        // After a rotation any corner may be the extreme one, so all eight are taken to the world.
        for (int c = 0; c < 8; ++c) {
            Vector3 w = m.MultiplyPoint(BoxCorner(bmin, bmax, c));
            lo = first ? w : Vector3::Min(lo, w);
            hi = first ? w : Vector3::Max(hi, w);
            first = false;
        }
    };
    bool ownKnown = false;
    Matrix4x4 own;
    for (size_t b = 0; b < boneBoxes_.size(); ++b) {
        const BoneBox& box = boneBoxes_[b];
        if (!box.used) continue;
        // The size test comes first because the last slot has no entry in bones.
        if (b < bones.size() && bones[b]) {
            addBox(bones[b]->localToWorldMatrix(), box.bindMin, box.bindMax);
            continue;
        }
        // The renderer's own matrix is fetched at most once, and only if some used slot has no
        // live bone.
        if (!ownKnown) {
            own = transform()->localToWorldMatrix();
            ownKnown = true;
        }
        addBox(own, box.meshMin, box.meshMax);
    }
    // Corners (-1, 0, 0) and (3, 2, 2) give centre (1, 1, 1) and size (4, 2, 2).
    out = Bounds((lo + hi) * 0.5f, hi - lo);
    return true;
}

void SkinnedMeshRenderer::CollectDraws(const CameraView& view, std::vector<DrawItem>& out) {
    if (!skinned()) {
        Renderer::CollectDraws(view, out);
        return;
    }
    skin();
    // The vertices are already in world space, so any other model matrix would move them a second
    // time.
    pushMeshDraws(view, skinned_, Matrix4x4::identity(), out);
}

void SkinnedMeshRenderer::CountDraws(const CameraView&, int& draws, int64_t& triangles) {
    countMeshDraws(sharedMesh.get(), draws, triangles);
}

void SkinnedMeshRenderer::describe(Fields& f) {
    Renderer::describe(f);
    f("mesh", sharedMesh)("bones", bones)("rootBone", rootBone)("updateWhenOffscreen", updateWhenOffscreen);
}

} // namespace engine
