#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/render/RenderTypes.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SkinnedMeshRenderer);

bool SkinnedMeshRenderer::skinned() const {
    return sharedMesh && !bones.empty() && sharedMesh->boneIndices.size() == sharedMesh->vertices.size();
}

void SkinnedMeshRenderer::skin() const {
    if (skinnedFrame_ == Time::frameCount() && skinned_) return;
    skinnedFrame_ = Time::frameCount();
    const Mesh& src = *sharedMesh;
    if (!skinned_) skinned_ = std::make_shared<Mesh>();
    Mesh& dst = *skinned_;
    dst.name = src.name + " (skinned)";
    std::vector<Matrix4x4> mats(bones.size());
    Matrix4x4 own = transform()->localToWorldMatrix();
    for (size_t b = 0; b < bones.size(); ++b) {
        Matrix4x4 bind = b < src.bindposes.size() ? src.bindposes[b] : Matrix4x4::identity();
        // A missing bone leaves its vertices where the renderer's own transform puts them.
        mats[b] = bones[b] ? bones[b]->localToWorldMatrix() * bind : own;
    }
    dst.vertices.resize(src.vertices.size());
    dst.normals.resize(src.vertices.size());
    for (size_t i = 0; i < src.vertices.size(); ++i) {
        uint8_t bi = src.boneIndices[i];
        const Matrix4x4& m = bi < mats.size() ? mats[bi] : own;
        dst.vertices[i] = m.MultiplyPoint(src.vertices[i]);
        dst.normals[i] = m.MultiplyVector(i < src.normals.size() ? src.normals[i] : Vector3::up()).normalized();
    }
    dst.uv = src.uv;
    dst.colors = src.colors;
    if (dst.subMeshCount() != src.subMeshCount() || dst.triangleCount() != src.triangleCount()) {
        dst.SetSubMeshCount(src.subMeshCount());
        for (int s = 0; s < src.subMeshCount(); ++s)
            dst.SetTriangles(src.GetTriangles(s), s);
    }
    dst.RecalculateBounds();
    dst.MarkChanged();
}

const Mesh* SkinnedMeshRenderer::skinnedMesh() const {
    if (!skinned()) return nullptr;
    skin();
    return skinned_.get();
}

bool SkinnedMeshRenderer::worldBounds(Bounds& out) const {
    if (!skinned()) return Renderer::worldBounds(out);
    skin();
    out = skinned_->bounds();
    return skinned_->vertexCount() > 0;
}

void SkinnedMeshRenderer::CollectDraws(const CameraView& view, std::vector<DrawItem>& out) {
    if (!skinned()) {
        Renderer::CollectDraws(view, out);
        return;
    }
    skin();
    pushMeshDraws(view, skinned_, Matrix4x4::identity(), out);
}

void SkinnedMeshRenderer::describe(Fields& f) {
    Renderer::describe(f);
    f("mesh", sharedMesh)("bones", bones)("rootBone", rootBone)("updateWhenOffscreen", updateWhenOffscreen);
}

} // namespace engine
