#pragma once
// Particles whose start speed follows the run speed, in a frame that never turns with its parent.

#include "engine/Component.h"
#include "engine/Object.h"
#include "engine/render/ParticleSystem.h"

class Game;

// Removes itself from an object without particles.
class SetParticleZVelo : public engine::Behaviour {
public:
    engine::Ref<Game> _game;
    engine::Ref<engine::ParticleSystem> _particleSystem;
    float _speedMultiplier = 1;

    void describe(engine::Fields& f) override;
    void Awake() override;
    void Update() override;
};
