/*
 * Turns a collected gem into a profile unlock, a run counter, feedback, score and a lifetime
 * statistic, then hands over to the shared pickup handling.
 */
#include "world/GemPickup.h"

#include "engine/Registry.h"
#include "foundation/PlayerInfo.h"
#include "run/GameStats.h"
#include "world/PickupParticles.h"

ENGINE_REGISTER_COMPONENT(GemPickup);

void GemPickup::NotifyPickup(PickupParticles* pickupParticles) {
    // Leaving before any counter changes keeps a disarmed gem from counting twice.
    if (!canPickup) return;
    PlayerInfo& profile = PlayerInfo::Instance();
    profile.AddSaveGemToUnlock();
    GameStats& stats = GameStats::Instance();
    stats.SetSaveMeSymbolPickup(stats.saveMeSymbolPickup() + 1);
    if (pickupParticles) pickupParticles->PickedupPowerUp();
    stats.AddScoreForPickup(PropType::gem);
    profile.stats()[Stat::KeysCollected] = profile.stats()[Stat::KeysCollected] + 1;
    IPickup::NotifyPickup(pickupParticles);
}
