#pragma once
// Starts a bound jump from the pickup's height.

#include "world/IPickup.h"

// Does nothing (and stays collectable) while the jetpack flies; the long magnet never collects it.
class BoundJumpPickup : public IPickup {
public:
    float jumpHeight = 70;
    float jumpDistance = 400;
    float totalDistance = 400;

    void describe(engine::Fields& f) override;
    void NotifyPickup(PickupParticles* pickupParticles) override;
};
