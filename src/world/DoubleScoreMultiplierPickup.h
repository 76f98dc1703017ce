#pragma once
// Starts (or restarts) the double score.

#include "world/IPickup.h"

// Collected once; then hidden and disarmed like every pickup.
class DoubleScoreMultiplierPickup : public IPickup {
public:
    void NotifyPickup(PickupParticles* pickupParticles) override;
};
