#pragma once
// Starts the raft when the runner touches it.

#include "world/IPickup.h"

// Collected once; then hidden and disarmed like every pickup.
class RaftPickup : public IPickup {
public:
    void NotifyPickup(PickupParticles* pickupParticles) override;
};
