#pragma once
// Scrolls the cloud layer seen during a jetpack flight.

#include "engine/Component.h"
#include "engine/Math.h"

#include <memory>
#include <vector>

namespace engine {
class Material;
class Mesh;
} // namespace engine

// On a cloud quad. The main texture's offset moves along x; the quad's own mesh copy carries it in its uv, since
// the renderer draws textures without an offset of their own.
class JetPackCloud : public engine::Behaviour {
public:
    // This quad's own material instance.
    std::shared_ptr<engine::Material> material;
    // Texture widths per second.
    float scrollSpeed = 0.5f;
    float startOffset = 0;

    // The main texture's offset now.
    engine::Vector2 Offset() const { return offset_; }

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Update() override;

private:
    void ApplyOffset();
    engine::Vector2 offset_;
    std::shared_ptr<engine::Mesh> mesh_;
    std::vector<engine::Vector2> baseUv_;
};
