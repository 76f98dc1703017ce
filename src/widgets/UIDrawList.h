#pragma once
// What the toolkit draws in a frame: screen-space quads grouped into draw calls, handed to a render backend.

#include "widgets/UIGeometry.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class Material;
class Texture2D;
} // namespace engine

namespace widgets {

class UIPanel;
class UIWidget;

// A run of quads that share a texture, a material and a panel, drawn in list order.
struct UIDrawCall {
    engine::Texture2D* texture = nullptr; // null draws untextured (white)
    engine::Material* material = nullptr; // a widget's own material, or null for the toolkit's
    UIClipRect clip;                      // the panel's hard clip (geometry is already clipped)
    const UIPanel* panel = nullptr;
    int renderQueue = 3000;
    uint32_t firstVertex = 0; // into UIDrawList::verts, four per quad
    uint32_t vertexCount = 0;
    int quadCount() const { return static_cast<int>(vertexCount / 4); }
};

// One frame's draw calls over a shared vertex array (positions in screen pixels, bottom-left origin).
struct UIDrawList {
    std::vector<UIVertex> verts;
    std::vector<UIDrawCall> calls;
    int screenWidth = 0, screenHeight = 0;
    void Clear() {
        verts.clear();
        calls.clear();
    }
    int quadCount() const { return static_cast<int>(verts.size() / 4); }
};

// Where the draw list goes: the engine's 2D batch in a real frame, or nothing.
class UIRenderBackend {
public:
    virtual ~UIRenderBackend() = default;
    virtual void Submit(const UIDrawList& list) = 0;
};

} // namespace widgets
