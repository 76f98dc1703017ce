/*
 * Adds the raft to the character's attachments on the first touch, preferring the game's own raft
 * over the shared instance. The collider and canPickup are then switched off, so later calls
 * return at once.
 */
#include "world/RaftPickup.h"

#include "engine/Registry.h"
#include "engine/physics/Collider.h"
#include "run/CharacterAttachmentCollection.h"
#include "run/Game.h"
#include "world/Raft.h"

ENGINE_REGISTER_COMPONENT(RaftPickup);

void RaftPickup::NotifyPickup(PickupParticles*) {
    if (!canPickup) return;
    if (Game* game = Game::Instance(); game && game->attachment)
        game->attachment->Add(game->Raft() ? game->Raft() : &Raft::Instance());
    if (pickupCollider) pickupCollider->SetEnabled(false);
    canPickup = false;
}
