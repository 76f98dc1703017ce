#include "world/SuperChestPickup.h"

#include "engine/Registry.h"
#include "run/GameStats.h"
#include "world/PickupParticles.h"

ENGINE_REGISTER_COMPONENT(SuperChestPickup);

void SuperChestPickup::NotifyPickup(PickupParticles* pickupParticles) {
    if (!canPickup) return;
    // The reward manager queues nothing for a super chest (the chest screens settle it), so it is not asked.
    GameStats::Instance().superChestPickups += 1;
    if (pickupParticles) pickupParticles->PickedupPowerUp();
    IPickup::NotifyPickup(pickupParticles);
}
