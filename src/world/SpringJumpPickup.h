#pragma once
// Starts a spring jump.

#include "world/IPickup.h"

// Does nothing (and stays collectable) while the jetpack flies.
class SpringJumpPickup : public IPickup {
public:
    // Handed to the spring jump: whether it shows its reward pickups.
    bool willShowPickup = false;

    void describe(engine::Fields& f) override;
    void NotifyPickup(PickupParticles* pickupParticles) override;
};
