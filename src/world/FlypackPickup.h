#pragma once
// Starts a jetpack flight.

#include "world/IPickup.h"

// Collected once; then hidden and disarmed like every pickup.
class FlypackPickup : public IPickup {
public:
    void NotifyPickup(PickupParticles* pickupParticles) override;
};
