#pragma once
// A 2D layer for the widget toolkit: textured, coloured quads in screen pixels (bottom-left origin) with
// optional clip rectangles and a draw order, drawn over the 3D scene (or between cameras, by depth).

#include "engine/Math.h"
#include "engine/render/Shader.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class Texture2D;
class Material;

struct SpriteVertex {
    Vector2 position; // pixels
    Vector2 uv;
    Color color = Color::white();
};

class SpriteBatch {
public:
    // One draw call of consecutive quads that share texture, blending and material.
    struct Batch {
        std::shared_ptr<Texture2D> texture;
        std::shared_ptr<Material> material;
        BlendMode blend = BlendMode::Alpha;
        size_t firstQuad = 0, quadCount = 0;
    };

    SpriteBatch(std::string name, float layerDepth) : depth(layerDepth), name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    // Among cameras: the layer draws after every camera whose depth is lower or equal.
    float depth;
    bool enabled = true;
    // Emptied after each drawn frame; a toolkit that keeps its quads between frames turns this off.
    bool autoClear = true;

    void Clear();
    // Corners in order: bottom-left, top-left, top-right, bottom-right (any convex quad). A null texture is white.
    // Quads draw by increasing order, equal orders in the order they were added. Pixels outside clip (when given)
    // are not drawn.
    void AddQuad(const SpriteVertex corners[4], std::shared_ptr<Texture2D> texture, int order = 0,
                 const Rect* clip = nullptr, BlendMode blend = BlendMode::Alpha,
                 std::shared_ptr<Material> material = nullptr);
    // The same with raw pointers to assets held by shared handles elsewhere (atlases, fonts, widgets).
    void AddQuad(const SpriteVertex corners[4], Texture2D* texture, int order = 0, const Rect* clip = nullptr,
                 BlendMode blend = BlendMode::Alpha, Material* material = nullptr);
    // quadCount quads, 4 corners each, sharing texture, order, clip and material.
    void AddQuads(const SpriteVertex* corners, size_t quadCount, Texture2D* texture, int order = 0,
                  const Rect* clip = nullptr, BlendMode blend = BlendMode::Alpha, Material* material = nullptr);
    // An axis-aligned rectangle with uv rectangle (0..1) and one colour.
    void AddRect(Rect rect, Color color, std::shared_ptr<Texture2D> texture = nullptr, Rect uv = {0, 0, 1, 1},
                 int order = 0, const Rect* clip = nullptr);

    size_t quadCount() const { return quads_.size(); }
    // Sorted geometry: 4 vertices per quad in draw order, each quad's clip (x, y, xMax, yMax), and its batches.
    struct Built {
        std::vector<SpriteVertex> vertices;
        std::vector<Vector4> clips;
        std::vector<Batch> batches;
    };
    const Built& Build();

private:
    struct Quad {
        SpriteVertex v[4];
        Vector4 clip;
        int order;
        size_t seq;
        std::shared_ptr<Texture2D> texture;
        std::shared_ptr<Material> material;
        BlendMode blend;
    };
    std::string name_;
    std::vector<Quad> quads_;
    Built built_;
    std::vector<const Quad*> sorted_;
    bool dirty_ = true;
};

} // namespace engine
