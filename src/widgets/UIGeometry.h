#pragma once
// Widget geometry: textured, coloured quads in a widget's local space, and the clipping of screen quads.

#include "engine/Math.h"
#include "engine/render/SpriteBatch.h"

#include <memory>
#include <vector>

namespace engine {
class Texture2D;
}

namespace widgets {

// One corner of a quad (position, uv, colour). Positions are local units in widget geometry and screen pixels,
// bottom-left origin, in draw lists, which go to the engine's 2D batch as they are.
using UIVertex = engine::SpriteVertex;

// A widget's quads. Corners go bottom-left, top-left, top-right, bottom-right; each quad names its texture.
class UIGeometry {
public:
    void Clear() {
        verts.clear();
        textures.clear();
    }
    bool empty() const { return verts.empty(); }
    int quadCount() const { return static_cast<int>(textures.size()); }

    // An axis-aligned quad from min to max with uv0 at min and uv1 at max.
    void AddQuad(engine::Vector2 min, engine::Vector2 max, engine::Vector2 uv0, engine::Vector2 uv1,
                 const engine::Color& c, engine::Texture2D* tex);
    // Any four corners (a triangle repeats its last corner).
    void AddQuad(const UIVertex& a, const UIVertex& b, const UIVertex& c, const UIVertex& d, engine::Texture2D* tex);
    // Crops every quad to the rectangle [min, max], interpolating uv and colour; quads outside are dropped.
    void Crop(engine::Vector2 min, engine::Vector2 max);
    // Offsets every position.
    void Translate(engine::Vector2 d);

    std::vector<UIVertex> verts; // four per quad
    std::vector<engine::Texture2D*> textures;
};

// An axis-aligned rectangle in screen pixels with soft edges of the given widths (0 for hard).
struct UIClipRect {
    float xMin = -1e30f, yMin = -1e30f, xMax = 1e30f, yMax = 1e30f;
    float softX = 0, softY = 0;
    bool active = false;
    bool Contains(engine::Vector2 p) const {
        return !active || (p.x >= xMin && p.x <= xMax && p.y >= yMin && p.y <= yMax);
    }
    // The overlap of two clip rectangles (softness of the tighter edge wins).
    static UIClipRect Intersect(const UIClipRect& a, const UIClipRect& b);
};

// Clips a convex quad against nested clip rectangles; appends the visible part as quads (four corners each).
// Soft edges fade the alpha linearly across their width. Returns the number of quads appended.
int ClipQuad(const UIVertex* quad, const UIClipRect* clips, int clipCount, std::vector<UIVertex>& out);

} // namespace widgets
