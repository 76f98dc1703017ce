#include "widgets/UIBatchBackend.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteBatch.h"

namespace widgets {

void UIBatchBackend::Submit(const UIDrawList& list) {
    engine::RenderSystem* rs = engine::RenderSystem::instance();
    if (!rs) return;
    engine::SpriteBatch& batch = rs->GetSpriteBatch(kLayerName, kLayerDepth);
    // The geometry is clipped already; draw calls go in list order.
    for (const UIDrawCall& dc : list.calls) {
        if (dc.vertexCount < 4) continue;
        batch.AddQuads(&list.verts[dc.firstVertex], dc.vertexCount / 4, dc.texture, 0, nullptr,
                       engine::BlendMode::Alpha, dc.material);
    }
}

} // namespace widgets
