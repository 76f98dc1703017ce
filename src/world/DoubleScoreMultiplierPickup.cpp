/*
 * Collecting it adds the double score to the game's attachments, counts it in the statistics and
 * then runs the base class's own pickup handling.
 */
#include "world/DoubleScoreMultiplierPickup.h"

#include "engine/Registry.h"
#include "run/Game.h"
#include "run/GameStats.h"
#include "world/DoubleScoreMultiplier.h"
#include "world/PickupParticles.h"

ENGINE_REGISTER_COMPONENT(DoubleScoreMultiplierPickup);

void DoubleScoreMultiplierPickup::NotifyPickup(PickupParticles* pickupParticles) {
    if (!canPickup) return;
    if (Game* game = Game::Instance(); game && game->attachment)
        game->attachment->Add(game->attachment->DoubleScoreMultiplier());
    GameStats& stats = GameStats::Instance();
    // Counted even without a game or attachment collection, as only the add above depends on them.
    stats.SetDoubleMultiplierPickups(stats.doubleMultiplierPickups() + 1);
    if (pickupParticles) pickupParticles->PickedupPowerUp();
    IPickup::NotifyPickup(pickupParticles);
}
