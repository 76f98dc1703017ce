#pragma once
// A swarm of particles that flies out, slows, hovers and gathers into a target (the mission list's reward
// flight).

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/render/ParticleSystem.h"

#include <vector>

namespace engine {
class Fields;
class Transform;
} // namespace engine

// The swarm is simulated in the space of target, so gathering means shrinking every position towards 0.
class Fly : public engine::Behaviour {
public:
    engine::Ref<engine::ParticleSystem> start;
    engine::Ref<engine::ParticleSystem> fly;
    engine::Ref<engine::ParticleSystem> end;
    std::vector<engine::ParticleSystem::Particle> particles;
    int count = 20;
    engine::Ref<engine::Transform> target;
    int maxVelocityFrame = 10;
    float slowVelocityFrame = 10;
    float minVelocityFrame = 5;
    float velocityRate = 1;
    // Seconds of gathering, and the gathering progress at which end plays.
    float duration = 0.5f;
    float whenPlayEnd = 0.8f;

    // The whole flight; the caller starts it and may wait for it.
    engine::Routine Begain();

    void describe(engine::Fields& f) override;
    void Start() override;
};
