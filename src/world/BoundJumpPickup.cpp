/*
 * Passes the arc set on the pickup, plus the pickup's world height, to the run, then gives the
 * power-up feedback and lets the base class finish the pickup.
 */
#include "world/BoundJumpPickup.h"

#include "engine/Fields.h"
#include "engine/Registry.h"
#include "engine/Transform.h"
#include "run/Game.h"
#include "world/PickupParticles.h"

ENGINE_REGISTER_COMPONENT(BoundJumpPickup);

void BoundJumpPickup::describe(engine::Fields& f) {
    IPickup::describe(f);
    f("jumpHeight", jumpHeight)("jumpDistance", jumpDistance)("totalDistance", totalDistance);
}

void BoundJumpPickup::NotifyPickup(PickupParticles* pickupParticles) {
    if (!canPickup) return;
    // Without a Game no jump starts, but the feedback and the base pickup still run.
    Game* game = Game::Instance();
    if (game && game->IsInFlypackMode()) return;
    // The run controller starts the jump and counts the pickup.
    if (game) game->PickupBound(jumpHeight, jumpDistance, totalDistance, transform()->position().y);
    if (pickupParticles) pickupParticles->PickedupPowerUp();
    IPickup::NotifyPickup(pickupParticles);
}
