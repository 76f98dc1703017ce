#pragma once
// Puts a crashed runner back on the track (revive particles, cleared track ahead, a hop), or declines.

#include "engine/Component.h"
#include "engine/Event.h"
#include "engine/Object.h"
#include "engine/Routine.h"

class Character;
class Game;
class TrackController;

namespace engine {
class ParticleSystem;
}

// Scene singleton (Revive::Instance).
class Revive : public engine::Behaviour {
public:
    static Revive* Instance();

    // Seconds the particles play before the character is put back.
    float WaitForParticlesDelay = 0.144f;
    // Track cleared ahead at normal speed.
    float RemoveObstaclesDistance = 250;
    engine::Ref<engine::ParticleSystem> reviveParticle;
    engine::Ref<Character> character;
    engine::Ref<Game> game;
    engine::Ref<TrackController> trackController;
    // Raised just before the controller switches back to running, and right after.
    engine::Event<> OnRevive;
    engine::Event<> OnSwitchToRunning;

    void describe(engine::Fields& f) override;
    void Awake() override;

    void SendRevive();
    // Starts the controller's declining routine on this object.
    void SendSkipRevive();

private:
    engine::Routine ReviveNow();
    void Bind();
};
