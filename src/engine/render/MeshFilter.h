#pragma once
// Holds the mesh that the MeshRenderer on the same object draws.

#include "engine/Component.h"
#include "engine/render/AssetCodecs.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> sharedMesh;
    // Another name for the same mesh (meshes are not copied per object here).
    std::shared_ptr<Mesh> mesh() const { return sharedMesh; }
    void SetMesh(std::shared_ptr<Mesh> m) { sharedMesh = std::move(m); }
    void describe(Fields& f) override { f("mesh", sharedMesh); }
};

} // namespace engine
