#pragma once
// The glow quad under a pickup, shown and hidden with it.

#include "engine/Component.h"
#include "engine/Object.h"

namespace engine {
class Animation;
class MeshRenderer;
class Fields;
} // namespace engine

// Takes the first mesh renderer and animation of its hierarchy when they are not set.
class Glow : public engine::Behaviour {
public:
    engine::Ref<engine::MeshRenderer> meshRenderer;
    engine::Ref<engine::Animation> anim;

    void describe(engine::Fields& f) override;
    void Awake() override;
    // The animation plays while visible; the renderer and this component are on exactly while visible.
    void SetVisible(bool visible);

private:
    void FillReferences();
};
