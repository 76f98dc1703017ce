#pragma once
// Switches the renderer of its object on and off with the track object.

#include "engine/Object.h"
#include "engine/render/Renderer.h"
#include "world/BaseO.h"

// Takes the renderer on its own object at creation and starts with it off.
class RendererActivator : public BaseO {
public:
    engine::Ref<engine::Renderer> m_Renderer;

    void Awake() override;
    void OnActivate() override;
    void OnDeactivate() override;
};
