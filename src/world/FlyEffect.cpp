/*
 * Carries this object in a straight line between two points on the z = 0 plane. Flying stores the
 * endpoints and duration in members and starts Flight, which reads them as it runs, then stops the
 * effects and calls back. Trails are on only during a flight, from Start onwards.
 */
#include "world/FlyEffect.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/TrailRenderer.h"

ENGINE_REGISTER_COMPONENT(FlyEffect);

void FlyEffect::describe(engine::Fields& f) {
    f("particleSystems", particleSystems)("trailRenderers", trailRenderers)("duration", duration);
}

void FlyEffect::Start() {
    SetTrails(false);
}

void FlyEffect::SetTrails(bool on) {
    for (const auto& t : trailRenderers)
        if (t) t->SetEnabled(on);
}

void FlyEffect::Flying(float startX, float startY, float endX, float endY, float d, std::function<void()> action) {
    start = {startX, startY};
    end = {endX, endY};
    duration = d;
    StartRoutine(Flight(std::move(action)));
}

engine::Routine FlyEffect::Flight(std::function<void()> action) {
    transform()->SetPosition({start.x, start.y, 0});
    for (const auto& ps : particleSystems)
        if (ps) ps->Play();
    // The trails come on after the jump to the start point, so the jump itself is not drawn as a
    // streak.
    SetTrails(true);
    const float lifetime =
        !particleSystems.empty() && particleSystems[0] ? particleSystems[0]->main.startLifetimeMultiplier() : 0.0f;
    // The icon rests at the start for 30% of the first system's start lifetime, so a lifetime of 1
    // waits 0.3 seconds; without a first system the wait is 0.
    co_await engine::WaitForSeconds(0.3f * lifetime);

    float f = 0;
    while (f < 1) {
        // A duration of 0 or less arrives at once.
        f = duration > 0 ? f + engine::Time::deltaTime() / duration : 1.0f;
        // The last frame can carry f past 1, and the clamp keeps the icon from overshooting.
        const engine::Vector2 p = start + (end - start) * engine::Mathf::Clamp01(f);
        transform()->SetPosition({p.x, p.y, 0});
        co_await engine::NextFrame{};
    }

    transform()->SetPosition({end.x, end.y, 0});
    for (const auto& ps : particleSystems)
        if (ps) ps->Stop();
    SetTrails(false);
    // The callback comes last, when the effects have been told to stop, and may be empty.
    if (action) action();
}
