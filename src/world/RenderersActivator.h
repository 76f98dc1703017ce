#pragma once
// Switches every renderer of its hierarchy on and off with the track object.

#include "engine/Object.h"
#include "engine/render/Renderer.h"
#include "world/BaseO.h"

#include <vector>

// Takes the renderers of the objects active at creation and starts with them off.
class RenderersActivator : public BaseO {
public:
    std::vector<engine::Ref<engine::Renderer>> renderers;

    void Awake() override;
    void OnActivate() override;
    void OnDeactivate() override;

private:
    void SetRenderersEnabled(bool on);
};
