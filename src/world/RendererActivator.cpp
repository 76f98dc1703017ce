/*
 * Looks up the renderer before the base Awake runs, then switches it off through OnDeactivate. An
 * object without a renderer is left alone.
 */
#include "world/RendererActivator.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(RendererActivator);

void RendererActivator::Awake() {
    m_Renderer = GetComponent<engine::Renderer>();
    BaseO::Awake();
    OnDeactivate();
}

void RendererActivator::OnActivate() {
    if (m_Renderer) m_Renderer->SetEnabled(true);
}

void RendererActivator::OnDeactivate() {
    if (m_Renderer) m_Renderer->SetEnabled(false);
}
