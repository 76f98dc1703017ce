/*
 * Ties the start speed of the particles to the run: each Update sets it to the game's current
 * speed times _speedMultiplier, so 100 at a multiplier of 0.5 gives 50. Without a particle system
 * on its object, the component disables and destroys itself in Awake.
 */
#include "world/SetParticleZVelo.h"

#include "engine/Fields.h"
#include "engine/GameObject.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "run/Game.h"

ENGINE_REGISTER_COMPONENT(SetParticleZVelo);

void SetParticleZVelo::describe(engine::Fields& f) {
    f("_speedMultiplier", _speedMultiplier);
}

void SetParticleZVelo::Awake() {
    _particleSystem = GetComponent<engine::ParticleSystem>();
    if (!_particleSystem) {
        SetEnabled(false);
        engine::Destroy(this);
        return;
    }
    _game = Game::Instance();
}

void SetParticleZVelo::Update() {
    // Sets the world rotation, which cancels any turn inherited from a parent.
    transform()->SetRotation(engine::Quaternion::identity());
    // Made before the run controller (menus, tools): look it up again until there is one.
    if (!_game) _game = Game::Instance();
    if (!_particleSystem || !_game) return;
    _particleSystem->main.startSpeed = engine::MinMaxFloat(_game->currentSpeed * _speedMultiplier);
}
