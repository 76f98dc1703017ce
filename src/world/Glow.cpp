#include "world/Glow.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/anim/Animation.h"
#include "engine/render/MeshRenderer.h"

ENGINE_REGISTER_COMPONENT(Glow);

void Glow::describe(engine::Fields& f) {
    f("meshRenderer", meshRenderer)("anim", anim);
}

void Glow::Awake() {
    FillReferences();
}

void Glow::FillReferences() {
    if (!meshRenderer) meshRenderer = GetComponentInChildren<engine::MeshRenderer>(true);
    if (!anim) anim = GetComponentInChildren<engine::Animation>(true);
}

void Glow::SetVisible(bool visible) {
    if (anim) {
        if (visible)
            anim->Play();
        else
            anim->Stop();
    }
    if (meshRenderer) {
        meshRenderer->SetEnabled(visible);
        SetEnabled(visible);
    }
}
