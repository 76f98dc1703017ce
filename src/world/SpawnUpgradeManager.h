#pragma once
// Chooses the power-up shown at each spawn point of a laid piece: a minimum spacing between any two power-ups,
// one per kind, weights from the upgrade table, and no jetpack where the track forbids it.

#include "engine/Random.h"
#include "progression/PropType.h"

#include <functional>
#include <vector>

namespace engine {
class GameObject;
}
class SpawnUpgrade;

// A plain single instance made on first use; restarted at every run start. Positions are world z.
class SpawnUpgradeManager {
public:
    // One kind of power-up pickup.
    struct PickupType {
        PropType type = PropType::_notset;
        // The spawn point's object of this kind.
        std::function<engine::GameObject*(const SpawnUpgrade&)> selector;
        // Relative weight in the draw.
        int spawnProbability = 0;
        // Shortest distance between two spawns of this kind.
        float spawnDistanceMin = 0;
        // This kind does not spawn at or before this z.
        float spawnZ = 0;
    };

    static SpawnUpgradeManager& Instance();
    // Tests: a new manager (weights read from the upgrade table again).
    static void ResetInstance();

    SpawnUpgradeManager();
    SpawnUpgradeManager(const SpawnUpgradeManager&) = delete;
    SpawnUpgradeManager& operator=(const SpawnUpgradeManager&) = delete;

    PickupType doubleScoreMultiplier;
    PickupType flypackPickup;
    PickupType superShoes;
    PickupType magnetBooster;
    // In draw order: score multiplier, jetpack, super shoes, coin magnet, gem.
    std::vector<PickupType*> pickups;
    engine::RandomGenerator randomGen;
    PickupType gem;
    // Shortest distance between any two power-up spawns.
    float spawnSpacing = 0;
    // No power-up spawns at or before this z.
    float spawnZ = 0;
    // The jetpack's table weight, put back when the jetpack is allowed again.
    int flypackSpawnProbability = 0;

    // Called at the start of every run: the first power-up comes beyond 250 m, every kind is available at once.
    void Restart();
    // The choice for one spawn point of a laid piece (through SpawnUpgrade::PerformRandomizer).
    void PerformSelection(SpawnUpgrade* spawn, std::vector<engine::GameObject*>& objectsToVisit);
    // The kind drawn for a spawn point at z (null for none); moves the spacing marks as a spawn there would.
    PickupType* SelectAt(float z);
    // The jetpack's weight follows whether the track allows it now.
    void CheckFlypackSpawnRate();
    bool CanSpawnPickup(float z) const { return spawnZ < z; }
    void SetNextSpawnPositionZ(float z) { spawnZ = z + spawnSpacing; }
    // Replaces the time-seeded generator (tests, recorded runs).
    void SetSeed(uint32_t seed) { randomGen = engine::RandomGenerator(seed); }

private:
    static float DistancePerMeter();
};
