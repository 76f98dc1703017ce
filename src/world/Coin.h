#pragma once
// A pooled coin: collected once per loan, counted by lane, height and power-up.

#include "engine/Math.h"
#include "engine/Object.h"
#include "world/IPickup.h"

namespace engine {
class Transform;
}
class Character;

// The coin object's first child is its pivot (the visible coin; the long magnet pulls it).
class Coin : public IPickup {
public:
    engine::Ref<Character> character;
    engine::Vector3 initialGlowPosition;
    engine::Vector3 initialPivotPosition;
    engine::Ref<engine::Transform> pivot;

    void Awake() override;
    // Hands its renderers to the theme's materials.
    void Start() override;
    void OnActivate() override;
    // Adds 1 coin (2 with the profile's double coins) and the situational counters, chimes and hides the coin.
    // The trigger stays on: only canPickup keeps a second touch from counting.
    void NotifyPickup(PickupParticles* pickupParticles) override;
};
