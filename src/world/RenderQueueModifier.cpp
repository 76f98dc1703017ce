/*
 * Collects the renderers below this object once in Start, then follows the widget's draw call in
 * LateUpdate. Materials are touched only when the computed queue differs from the last one
 * applied, and nothing happens while the widget has no draw call.
 */
#include "world/RenderQueueModifier.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "engine/render/Material.h"

ENGINE_REGISTER_COMPONENT(RenderQueueModifier);

void RenderQueueModifier::describe(engine::Fields& f) {
    f("m_target", m_target)("m_type", m_type);
}

// For a draw call at queue 3000, FRONT gives 3002, MID 3001 and BACK 2998.
int RenderQueueModifier::QueueFor(int drawCallQueue, RenderType type) {
    switch (type) {
    case RenderType::MID:
        return drawCallQueue + 1;
    case RenderType::BACK:
        return drawCallQueue - 2;
    default:
        return drawCallQueue + 2;
    }
}

void RenderQueueModifier::Start() {
    _renderers.clear();
    for (engine::Renderer* r : GetComponentsInChildren<engine::Renderer>())
        _renderers.emplace_back(r);
}

bool RenderQueueModifier::Apply(int drawCallQueue) {
    const int q = QueueFor(drawCallQueue, m_type);
    if (q == _lastQueue) return false;
    _lastQueue = q;
    for (auto& r : _renderers)
        if (r)
            if (auto m = r->material()) m->SetRenderQueue(q);
    return true;
}

void RenderQueueModifier::LateUpdate() {
    if (!m_target || !m_target->drawCall()) return;
    Apply(m_target->drawCallRenderQueue());
}
