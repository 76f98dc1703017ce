#pragma once
// Base of every pickup on the track (coins, keys, power-ups, symbols).

#include "engine/Object.h"
#include "world/BaseO.h"

namespace engine {
class Collider;
}
class PickupParticles;

// A pickup is collected through NotifyPickup when the runner touches it.
class IPickup : public BaseO {
public:
    engine::Ref<engine::Collider> pickupCollider;

    virtual void SetVisible(bool) {}
    virtual void Activate() {}
    virtual void Deactivate() {}
    virtual void NotifyPickup(PickupParticles* pickupParticles);

protected:
    bool canPickup = true;
};
