#pragma once
// The portal on a city-transition piece: touching it carries the runner into the next city.

#include "world/IPickup.h"

// Takes the city order of its piece once before its first frame.
class TransltionPickup : public IPickup {
public:
    int nextTrackOrder = -1;

    void NotifyPickup(PickupParticles* pickupParticles) override;
    void Start() override;
};
