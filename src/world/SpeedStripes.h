#pragma once
// The speed lines over the screen during a head-start flight: they fade in at take-off and vanish at landing.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Object.h"

#include <memory>

namespace engine {
class GameObject;
class Material;
class Renderer;
} // namespace engine

// On the stripes quad before the run camera; follows the jetpack's events by itself.
class SpeedStripes : public engine::Behaviour {
public:
    float _fadeInTime = 0.5f;
    // The stripes quad.
    engine::Ref<engine::Renderer> _renderer;
    // The object that animates the stripes; switched on and off with them.
    engine::Ref<engine::GameObject> _animator;
    // Template of the stripes material (tint colour in _TintColor).
    std::shared_ptr<engine::Material> _OriginalMaterial;
    // This component's own copy.
    std::shared_ptr<engine::Material> _material;
    engine::Color _originalColor;

    // Fades in over _fadeInTime.
    void Activate();
    void Activate(float time);
    // Off at once.
    void Deactivate();
    void Deactivate(float time) {
        (void)time;
        Deactivate();
    }
    // Running fades stop, then off.
    void Reset();
    bool Visible() const;

    void describe(engine::Fields& f) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetMainColor(engine::Color c);
    engine::Subscriptions subscriptions_;
    float flickerTime_ = 0;
};
