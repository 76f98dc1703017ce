/*
 * Forwards the visibility changes of the renderer on its own object as OnVisibleChange; without a
 * renderer it raises nothing.
 */
#include "world/VisibleObject.h"

#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/render/Renderer.h"

ENGINE_REGISTER_COMPONENT(VisibleObject);

void VisibleObject::Awake() {
    if (auto* r = GetComponent<engine::Renderer>())
        visibility_ = r->visibilityChanged.Subscribe([this](bool visible) { OnVisibleChange.Raise(visible); });
}
