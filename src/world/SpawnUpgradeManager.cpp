/*
 * Spreads power-ups along the run by two kinds of z marks: one shared by all kinds and one per
 * kind. The constructor fills the five kinds from the upgrade table, and Restart sets the marks.
 * For each spawn point PerformSelection refreshes the jetpack's weight, lets SelectAt draw a kind
 * and move the marks, then sorts the point's objects into the chosen one and those to switch off.
 * The marks carry over from one point to the next, so the result depends on the order in which
 * points are visited.
 */
#include "world/SpawnUpgradeManager.h"

#include "engine/EnumNames.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "progression/Upgrades.h"
#include "run/Game.h"
#include "world/SpawnUpgrade.h"
#include "world/TrackController.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <string>

namespace {
std::unique_ptr<SpawnUpgradeManager>& instance() {
    static std::unique_ptr<SpawnUpgradeManager> s;
    return s;
}
} // namespace

// Don't keep the returned reference across ResetInstance, which destroys the object; the next call
// here makes a new one.
SpawnUpgradeManager& SpawnUpgradeManager::Instance() {
    auto& s = instance();
    if (!s) s = std::make_unique<SpawnUpgradeManager>();
    return *s;
}

void SpawnUpgradeManager::ResetInstance() {
    instance().reset();
}

float SpawnUpgradeManager::DistancePerMeter() {
    const Game* game = Game::Instance();
    return game ? game->distancePerMeter : 8.0f;
}

SpawnUpgradeManager::SpawnUpgradeManager() {
    const float d = DistancePerMeter();
    auto make = [d](PickupType& entry, PropType type, engine::Ref<engine::GameObject> SpawnUpgrade::*object) {
        entry.type = type;
        // Set before the table lookup, so a kind without an entry keeps weight 0 but its object
        // can still be found and switched off.
        entry.selector = [object](const SpawnUpgrade& spawn) { return (spawn.*object).get(); };
        auto it = Upgrades::upgrades.find(type);
        if (it == Upgrades::upgrades.end()) {
            engine::Log::Warning("The upgrade table has no entry for " + std::string(engine::EnumToString(type)) +
                                 "; that power-up never spawns.");
            return;
        }
        entry.spawnDistanceMin = d * static_cast<float>(it->second.minimumMeters);
        entry.spawnProbability = it->second.spawnProbability;
    };
    make(doubleScoreMultiplier, PropType::doubleMultiplier, &SpawnUpgrade::doubleScoreMultiplier);
    make(flypackPickup, PropType::flypack, &SpawnUpgrade::flypackPickup);
    make(superShoes, PropType::supershoes, &SpawnUpgrade::superShoes);
    make(magnetBooster, PropType::coinmagnet, &SpawnUpgrade::magnetBooster);
    make(gem, PropType::gem, &SpawnUpgrade::gem);
    // These point at this object's own members, so a copied manager would hold pointers into the
    // original; that is why copying is deleted.
    pickups = {&doubleScoreMultiplier, &flypackPickup, &superShoes, &magnetBooster, &gem};
    // Saved here because CheckFlypackSpawnRate overwrites the working weight, with 0 while the
    // jetpack is forbidden.
    flypackSpawnProbability = flypackPickup.spawnProbability;
    // A run that skips the restart still starts from the restart's marks.
    Restart();
}

void SpawnUpgradeManager::Restart() {
    // With 8 units per metre the spacing is 2400 and the first mark 2000.
    const float d = DistancePerMeter();
    spawnSpacing = 300 * d;
    spawnZ = 250 * d;
    for (PickupType* p : pickups)
        p->spawnZ = std::numeric_limits<float>::lowest();
}

void SpawnUpgradeManager::CheckFlypackSpawnRate() {
    TrackController* track = TrackController::Instance();
    flypackPickup.spawnProbability = !track || track->AllowFlypack() ? flypackSpawnProbability : 0;
}

SpawnUpgradeManager::PickupType* SpawnUpgradeManager::SelectAt(float z) {
    // A point exactly on the mark is refused too.
    if (!(z > spawnZ)) return nullptr;
    int sum = 0;
    bool anyEligible = false;
    for (const PickupType* p : pickups)
        if (p->spawnZ < z) {
            anyEligible = true;
            sum += std::max(p->spawnProbability, 0);
        }
    if (!anyEligible) return nullptr;
    PickupType* chosen = nullptr;
    if (sum > 0) {
        // The draw walks running sums: with eligible weights 2, 0 and 3 the sum is 5, so 1 or 2
        // picks the first kind and 3 to 5 the third.
        const int r = randomGen.Next(1, sum + 1);
        int running = 0;
        for (PickupType* p : pickups) {
            if (!(p->spawnZ < z) || p->spawnProbability <= 0) continue;
            running += p->spawnProbability;
            if (running >= r) {
                chosen = p;
                break;
            }
        }
    }
    if (chosen) chosen->spawnZ = z + chosen->spawnDistanceMin;
    // Moves even when every eligible kind has weight 0 and nothing was chosen, so such a point
    // still uses up the spacing.
    spawnZ = z + spawnSpacing;
    return chosen;
}

void SpawnUpgradeManager::PerformSelection(SpawnUpgrade* spawn, std::vector<engine::GameObject*>& objectsToVisit) {
    if (!spawn) return;
    const float z = spawn->transform()->position().z;
    CheckFlypackSpawnRate();
    const PickupType* chosen = SelectAt(z);
    if (chosen == &flypackPickup)
        if (TrackController* track = TrackController::Instance()) track->SetLastFlypackSpawnZ(z);
    for (const PickupType* p : pickups) {
        engine::GameObject* object = p->selector ? p->selector(*spawn) : nullptr;
        if (!object) continue;
        if (p == chosen)
            objectsToVisit.push_back(object);
        else
            object->SetActive(false);
    }
}
