/*
 * Passes a collected spring-jump pickup on to the run controller, then lets the shared pickup code
 * finish the collection.
 */
#include "world/SpringJumpPickup.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "run/Game.h"
#include "world/PickupParticles.h"

ENGINE_REGISTER_COMPONENT(SpringJumpPickup);

void SpringJumpPickup::describe(engine::Fields& f) {
    IPickup::describe(f);
    f("willShowPickup", willShowPickup);
}

void SpringJumpPickup::NotifyPickup(PickupParticles* pickupParticles) {
    if (!canPickup) return;
    Game* game = Game::Instance();
    // Leaves before the base class is told, so nothing is counted or played during a flight.
    if (game && game->IsInFlypackMode()) return;
    // The run controller starts the jump and counts the pickup.
    if (game) game->PickupPogostick(willShowPickup);
    if (pickupParticles) pickupParticles->PickedupPowerUp();
    IPickup::NotifyPickup(pickupParticles);
}
