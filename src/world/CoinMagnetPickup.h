#pragma once
// Starts (or restarts) the coin magnet.

#include "world/IPickup.h"

// Collected once; then hidden and disarmed like every pickup.
class CoinMagnetPickup : public IPickup {
public:
    void NotifyPickup(PickupParticles* pickupParticles) override;
};
