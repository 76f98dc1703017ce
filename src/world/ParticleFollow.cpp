/*
 * Eases an effect's x toward its target after the frame's updates, while y and z are copied
 * without lag. The smoothing speed lives in tweenVelocity between frames and is cleared whenever
 * the object is switched on or off, so a new run does not inherit old momentum.
 */
#include "world/ParticleFollow.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Registry.h"
#include "engine/Time.h"

#include <cmath>

ENGINE_REGISTER_COMPONENT(ParticleFollow);

void ParticleFollow::describe(engine::Fields& f) {
    f("Target", Target)("TweenTime", TweenTime);
}

void ParticleFollow::Awake() {
    gameObject()->SetActive(false);
}

void ParticleFollow::OnEnable() {
    tweenVelocity = 0;
}

void ParticleFollow::OnDisable() {
    tweenVelocity = 0;
}

void ParticleFollow::LateUpdate() {
    Follow(engine::Time::deltaTime());
}

void ParticleFollow::Follow(float dt) {
    if (!Target) return;
    const engine::Vector3 own = transform()->position();
    const engine::Vector3 target = Target->position();
    float x = engine::Mathf::SmoothDamp(own.x, target.x, tweenVelocity, TweenTime, engine::Mathf::Infinity, dt);
    // A target with no number for x gives none: keep the place and start the catch-up afresh.
    if (std::isnan(x)) {
        // A velocity that is not a number would spoil each later step too.
        tweenVelocity = 0;
        x = own.x;
    }
    transform()->SetPosition({x, target.y, target.z});
}
