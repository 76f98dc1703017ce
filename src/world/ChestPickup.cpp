#include "world/ChestPickup.h"

#include "engine/Registry.h"
#include "world/PickupParticles.h"

ENGINE_REGISTER_COMPONENT(ChestPickup);

void ChestPickup::NotifyPickup(PickupParticles* pickupParticles) {
    pickedUp = true;
    if (pickupParticles) pickupParticles->PickedUp();
}
