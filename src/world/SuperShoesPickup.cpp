/*
 * Hands the super shoes to the game's attachment collection, counts the pickup and lets the shared
 * pickup code finish it.
 */
#include "world/SuperShoesPickup.h"

#include "engine/Registry.h"
#include "run/Game.h"
#include "run/GameStats.h"
#include "world/PickupParticles.h"
#include "world/SuperShoes.h"

ENGINE_REGISTER_COMPONENT(SuperShoesPickup);

void SuperShoesPickup::NotifyPickup(PickupParticles* pickupParticles) {
    if (!canPickup) return;
    // With no game or attachment collection the pickup is still counted and collected.
    if (Game* game = Game::Instance(); game && game->attachment) game->attachment->Add(game->attachment->SuperShoes());
    GameStats& stats = GameStats::Instance();
    stats.SetSuperShoesPickups(stats.superShoesPickups() + 1);
    if (pickupParticles) pickupParticles->PickedupPowerUp();
    IPickup::NotifyPickup(pickupParticles);
}
