#pragma once
// A super chest found on the track.

#include "world/IPickup.h"

// Collected once; then hidden and disarmed like every pickup.
class SuperChestPickup : public IPickup {
public:
    void NotifyPickup(PickupParticles* pickupParticles) override;
};
