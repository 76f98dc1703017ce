#include "engine/render/MeshRenderer.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/render/MeshFilter.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer);

MeshFilter* MeshRenderer::filter() const {
    if (!filter_) filter_ = GetComponent<MeshFilter>();
    return filter_.get();
}

void MeshRenderer::CountDraws(const CameraView&, int& draws, int64_t& triangles) {
    MeshFilter* f = filter();
    countMeshDraws(f ? f->sharedMesh.get() : nullptr, draws, triangles);
}

std::shared_ptr<Mesh> MeshRenderer::drawMesh() const {
    MeshFilter* f = filter();
    return f ? f->sharedMesh : nullptr;
}

} // namespace engine
