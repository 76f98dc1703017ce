#pragma once
// The runner's pickup feedback; pickups hand it their effect when collected.

#include "engine/Component.h"

// Counts the pickups it was shown for; the effects come with the pickups themselves.
class PickupParticles : public engine::Behaviour {
public:
    int pickupCount = 0;
    void PickedUp() { ++pickupCount; }
};
