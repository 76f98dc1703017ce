/*
 * Finds the renderer and animation of a glow and switches them together with the pickup. On waking
 * it fills empty references first and then strips coin glows on low-end devices, so the stripping
 * works on known parts. A stripped glow has no renderer, and the later visibility calls rely on
 * that empty reference.
 */
#include "world/Glow.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "engine/anim/Animation.h"
#include "engine/render/MeshRenderer.h"
#include "services/DeviceInfo.h"

#include <vector>

ENGINE_REGISTER_COMPONENT(Glow);

namespace {
bool nameHasCoin(const engine::Transform* t) {
    return t && t->gameObject()->name().find("coin") != std::string::npos;
}
} // namespace

void Glow::describe(engine::Fields& f) {
    f("meshRenderer", meshRenderer)("anim", anim);
}

Glow::DeviceClass Glow::deviceClass() {
    // A plain cast, so the enum numbers must keep matching performanceLevel; 0 is the value that
    // leads to stripping.
    return static_cast<DeviceClass>(DeviceInfo::Instance().performanceLevel);
}

void Glow::Awake() {
    FillReferences();
    StripForDevice(deviceClass());
}

void Glow::FillReferences() {
    if (!meshRenderer) meshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
    if (!anim) anim = GetComponentInChildren<engine::Animation>(true);
}

bool Glow::IsUnderCoin() const {
    const engine::Transform* parent = transform()->parent();
    if (!parent) return false;
    // The grandparent may be null, which nameHasCoin answers with false.
    return nameHasCoin(parent) || nameHasCoin(parent->parent());
}

bool Glow::StripForDevice(DeviceClass device) {
    if (device != DeviceClass::Low || !IsUnderCoin()) return false;
    // Collected before destroying, because removing children while indexing them would skip some.
    std::vector<engine::GameObject*> children;
    for (int i = 0; i < transform()->childCount(); ++i)
        children.push_back(transform()->GetChild(i)->gameObject());
    for (engine::GameObject* child : children)
        engine::DestroyImmediate(child);
    // With the children gone, an empty reference can only be refilled from what remains on this
    // object.
    FillReferences();
    if (meshRenderer) {
        meshRenderer->SetEnabled(false);
        SetEnabled(false);
        engine::DestroyImmediate(meshRenderer.get());
        meshRenderer = {};
    }
    return true;
}

void Glow::SetVisible(bool visible) {
    if (anim) {
        if (visible)
            anim->Play();
        else
            anim->Stop();
    }
    // Without a renderer the component's own state is left alone, so showing a stripped glow does
    // not enable it again.
    if (meshRenderer) {
        meshRenderer->SetEnabled(visible);
        SetEnabled(visible);
    }
}
