#pragma once
// Moves a reward icon with its particles and trails from one screen point to another, then calls back.

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"

#include <functional>
#include <vector>

namespace engine {
class Fields;
class ParticleSystem;
class TrailRenderer;
} // namespace engine

// One flight at a time; the reward-flight display keeps one per reward kind.
class FlyEffect : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::ParticleSystem>> particleSystems;
    std::vector<engine::Ref<engine::TrailRenderer>> trailRenderers;
    engine::Vector2 start;
    engine::Vector2 end;
    float duration = 0.5f;

    // Flies from (startX, startY) to (endX, endY) over duration seconds of game time and then calls action.
    void Flying(float startX, float startY, float endX, float endY, float duration, std::function<void()> action);

    void describe(engine::Fields& f) override;
    void Start() override;

private:
    engine::Routine Flight(std::function<void()> action);
    void SetTrails(bool on);
};
