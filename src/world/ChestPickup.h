#pragma once
// The in-run chest on a chest track piece.

#include "world/BaseO.h"

class PickupParticles;

// Collected through NotifyPickup when the runner touches it.
class ChestPickup : public BaseO {
public:
    bool pickedUp = false;
    virtual void NotifyPickup(PickupParticles* pickupParticles);
};
