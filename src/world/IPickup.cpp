#include "world/IPickup.h"

#include "world/PickupParticles.h"

void IPickup::NotifyPickup(PickupParticles* pickupParticles) {
    if (!canPickup) return;
    canPickup = false;
    if (pickupParticles) pickupParticles->PickedUp();
}
