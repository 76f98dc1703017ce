/*
 * Lets a portal learn its target city from the piece it stands on and report its pickup to the
 * game.
 */
#include "world/TransltionPickup.h"

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Registry.h"
#include "run/Game.h"
#include "world/TrackPiece.h"

ENGINE_REGISTER_COMPONENT(TransltionPickup);

void TransltionPickup::Start() {
    // The climb starts at the object itself and stops at the nearest piece; with none,
    // nextTrackOrder stays -1.
    for (engine::Transform* t = transform(); t; t = t->parent())
        if (TrackPiece* piece = t->GetComponent<TrackPiece>()) {
            nextTrackOrder = piece->nextCityOrder;
            return;
        }
    engine::Log::Error("Transltion is not under TrackPiece!", gameObject());
}

void TransltionPickup::NotifyPickup(PickupParticles* pickupParticles) {
    if (!canPickup) return;
    IPickup::NotifyPickup(pickupParticles);
    if (Game* game = Game::Instance()) game->PickupTransition();
}
