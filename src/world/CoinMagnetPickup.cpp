/*
 * Collecting the pickup hands the magnet to the game's attachment collection, counts it in the
 * statistics and leaves the rest to the base class.
 */
#include "world/CoinMagnetPickup.h"

#include "engine/Registry.h"
#include "run/Game.h"
#include "run/GameStats.h"
#include "world/CoinMagnet.h"
#include "world/PickupParticles.h"

ENGINE_REGISTER_COMPONENT(CoinMagnetPickup);

void CoinMagnetPickup::NotifyPickup(PickupParticles* pickupParticles) {
    // Tested first, so a disarmed pickup neither adds nor counts anything.
    if (!canPickup) return;
    if (Game* game = Game::Instance(); game && game->attachment) game->attachment->Add(game->attachment->CoinMagnet());
    GameStats& stats = GameStats::Instance();
    stats.SetCoinMagnetsPickups(stats.coinMagnetsPickups() + 1);
    if (pickupParticles) pickupParticles->PickedupPowerUp();
    IPickup::NotifyPickup(pickupParticles);
}
