#pragma once
// A key: one more key for the profile.

#include "world/IPickup.h"

// Collected once; then hidden and disarmed like every pickup.
class GemPickup : public IPickup {
public:
    void NotifyPickup(PickupParticles* pickupParticles) override;
};
