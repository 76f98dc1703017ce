#pragma once
// Starts (or restarts) the super shoes.

#include "world/IPickup.h"

// Collected once; then hidden and disarmed like every pickup.
class SuperShoesPickup : public IPickup {
public:
    void NotifyPickup(PickupParticles* pickupParticles) override;
};
