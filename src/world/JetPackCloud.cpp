/*
 * Scrolls a cloud texture by advancing one offset each frame and writing it to both the material
 * and a private copy of the mesh's uv.
 */
#include "world/JetPackCloud.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT(JetPackCloud);

void JetPackCloud::describe(engine::Fields& f) {
    f("scrollSpeed", scrollSpeed)("startOffset", startOffset);
}

void JetPackCloud::Awake() {
    if (auto* renderer = GetComponent<engine::MeshRenderer>()) material = renderer->material();
    if (auto* filter = GetComponent<engine::MeshFilter>(); filter && filter->sharedMesh) {
        // Copying keeps the scroll out of the shared mesh, which other objects may use.
        mesh_ = std::make_shared<engine::Mesh>(*filter->sharedMesh);
        baseUv_ = mesh_->uv;
        filter->SetMesh(mesh_);
    }
    offset_ = {startOffset, 0};
    ApplyOffset();
}

void JetPackCloud::Update() {
    // Wrapping keeps the offset below one texture width: 0.98 plus 0.05 becomes 0.03.
    offset_.x = std::fmod(offset_.x + engine::Time::deltaTime() * scrollSpeed, 1.0f);
    ApplyOffset();
}

void JetPackCloud::ApplyOffset() {
    if (material) material->SetVector("_MainTex_ST", {1, 1, offset_.x, offset_.y});
    if (!mesh_ || mesh_->uv.size() != baseUv_.size()) return;
    // Starting from the stored uv each time keeps offsets from piling up.
    for (size_t i = 0; i < baseUv_.size(); ++i)
        mesh_->uv[i] = baseUv_[i] + offset_;
    mesh_->MarkChanged();
}
