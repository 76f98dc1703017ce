/*
 * Gathers the renderers once in Awake, before the base Awake, and switches them off. Later
 * switches use that same list, so renderers added afterwards are not affected and entries that
 * have gone empty are skipped.
 */
#include "world/RenderersActivator.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"

ENGINE_REGISTER_COMPONENT(RenderersActivator);

void RenderersActivator::Awake() {
    renderers.clear();
    for (engine::Renderer* r : GetComponentsInChildren<engine::Renderer>())
        renderers.emplace_back(r);
    BaseO::Awake();
    OnDeactivate();
}

void RenderersActivator::SetRenderersEnabled(bool on) {
    for (auto& r : renderers)
        if (r) r->SetEnabled(on);
}

void RenderersActivator::OnActivate() {
    SetRenderersEnabled(true);
}

void RenderersActivator::OnDeactivate() {
    SetRenderersEnabled(false);
}
