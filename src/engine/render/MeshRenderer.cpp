/*
 * Supplies the renderer with the mesh of a MeshFilter, found on first use and kept in filter_.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/render/MeshFilter.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(MeshRenderer);

MeshFilter* MeshRenderer::filter() const {
    // An empty reference is looked up again on the next call, so a filter added later is still
    // found.
    if (!filter_) filter_ = GetComponent<MeshFilter>();
    return filter_.get();
}

void MeshRenderer::CountDraws(const CameraView&, int& draws, int64_t& triangles) {
    countMeshDraws(drawMesh().get(), draws, triangles);
}

void MeshRenderer::boundsSources(const void* (&where)[3]) const {
    where[0] = filter_.linkPtr();
    where[1] = filter_.rawUnchecked();
    // Reads the cached reference directly, so this call starts no lookup.
    const MeshFilter* f = filter_.get();
    where[2] = f ? f->sharedMesh.get() : nullptr;
}

const std::shared_ptr<Mesh>& MeshRenderer::drawMesh() const {
    // A filter without a mesh yields null; only a missing filter falls back to the base class.
    MeshFilter* f = filter();
    return f ? f->sharedMesh : Renderer::drawMesh();
}

} // namespace engine
