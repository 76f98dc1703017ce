#pragma once
// Draws the mesh of the MeshFilter on the same object with its materials (one per submesh).

#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;

class MeshRenderer : public Renderer {
public:
    MeshFilter* filter() const;
    void CountDraws(const CameraView& view, int& draws, int64_t& triangles) override;
    void boundsSources(const void* (&where)[3]) const override;

protected:
    const std::shared_ptr<Mesh>& drawMesh() const override;

private:
    mutable Ref<MeshFilter> filter_;
};

} // namespace engine
