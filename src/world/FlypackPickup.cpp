#include "world/FlypackPickup.h"

#include "engine/Registry.h"
#include "run/Game.h"
#include "world/PickupParticles.h"

ENGINE_REGISTER_COMPONENT(FlypackPickup);

void FlypackPickup::NotifyPickup(PickupParticles* pickupParticles) {
    if (!canPickup) return;
    // The run controller starts the flight and counts the pickup.
    if (Game* game = Game::Instance()) game->PickupFlypack();
    if (pickupParticles) pickupParticles->PickedupPowerUp();
    IPickup::NotifyPickup(pickupParticles);
}
