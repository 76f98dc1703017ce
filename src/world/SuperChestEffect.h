#pragma once
// The sparkle and glow of the super chest in the celebration popup.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <memory>
#include <vector>

namespace engine {
class Fields;
class Material;
class ParticleSystem;
class Renderer;
} // namespace engine

// The glow fades in and out over 2 seconds; the sparkles play while the effect runs.
class SuperChestEffect : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
    std::vector<engine::Ref<engine::Renderer>> glowRenderers;
    float _glowAniFactor = 0;
    std::vector<engine::Color> _glowBaseColors;
    std::vector<std::shared_ptr<engine::Material>> _glowMaterials;
    bool _glowShouldBeOn = false;

    bool isRendering() const { return isRendering_; }
    void StartEffect();
    void StopEffect();
    // Advances every sparkle system by that many seconds.
    void FastForwardEffect(int seconds);
    void SetVisible(bool visible);

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ApplyGlow();
    bool isRendering_ = false;
};
