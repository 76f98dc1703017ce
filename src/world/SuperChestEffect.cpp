/*
 * Runs the sparkles and the eased glow of a chest. Start records each glow material with its own
 * tint colour; StartEffect and StopEffect set the direction of the fade, Update moves
 * _glowAniFactor between 0 and 1, and ApplyGlow writes the scaled colours. The sparkles are
 * started and stopped at once, without waiting for the glow.
 */
#include "world/SuperChestEffect.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "foundation/Shaders.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT(SuperChestEffect);

void SuperChestEffect::describe(engine::Fields& f) {
    f("particleSystems", particleSystems)("glowRenderers", glowRenderers);
}

void SuperChestEffect::Awake() {
    isRendering_ = false;
}

void SuperChestEffect::Start() {
    for (const auto& ps : particleSystems) {
        if (!ps) continue;
        ps->main.playOnAwake = false;
        // StartEffect may have run before Start; sparkles already playing must not be stopped.
        if (!isRendering_) ps->Stop(true, true);
    }
    const int tint = Shaders::Instance().TintColor;
    _glowMaterials.clear();
    _glowBaseColors.clear();
    for (const auto& r : glowRenderers) {
        std::shared_ptr<engine::Material> m = r ? r->material() : nullptr;
        // A missing renderer or material still adds an entry, so both lists keep matching indexes.
        _glowMaterials.push_back(m);
        _glowBaseColors.push_back(m ? m->GetColor(tint) : engine::Color::white());
    }
    ApplyGlow();
}

void SuperChestEffect::ApplyGlow() {
    // Factor 0 gives 0, 0.25 about 0.15, 0.5 gives 0.5 and 1 gives 1: slow at both ends, fast in
    // the middle.
    const float c = std::cos(_glowAniFactor * engine::Mathf::PI + engine::Mathf::PI) * 0.5f + 0.5f;
    const int tint = Shaders::Instance().TintColor;
    for (size_t i = 0; i < _glowMaterials.size() && i < _glowBaseColors.size(); ++i) {
        if (!_glowMaterials[i]) continue;
        // Scales the recorded colour, not the current one, or the glow would shrink further with
        // each frame.
        const engine::Color b = _glowBaseColors[i];
        _glowMaterials[i]->SetColor(tint, engine::Color(b.r * c, b.g * c, b.b * c, b.a * c));
    }
}

void SuperChestEffect::Update() {
    const float dt = engine::Time::deltaTime();
    if (_glowShouldBeOn && _glowAniFactor < 1)
        _glowAniFactor += dt * 0.5f;
    else if (!_glowShouldBeOn && _glowAniFactor > 0)
        _glowAniFactor -= dt * 0.5f;
    _glowAniFactor = engine::Mathf::Clamp01(_glowAniFactor);
    ApplyGlow();
}

void SuperChestEffect::StartEffect() {
    if (isRendering_) return;
    _glowShouldBeOn = true;
    isRendering_ = true;
    for (const auto& ps : particleSystems)
        if (ps) ps->Play();
}

void SuperChestEffect::StopEffect() {
    _glowShouldBeOn = false;
    isRendering_ = false;
    for (const auto& ps : particleSystems)
        if (ps) ps->Stop();
}

void SuperChestEffect::FastForwardEffect(int seconds) {
    for (const auto& ps : particleSystems)
        if (ps) ps->Advance(static_cast<float>(seconds));
}

void SuperChestEffect::SetVisible(bool visible) {
    gameObject()->SetActive(visible);
}
