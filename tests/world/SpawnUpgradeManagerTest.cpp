/*
 * Checks how power-ups are chosen along the track, first at the manager alone and then through
 * spawn points and the track's jetpack rule. SelectAt compares a z with a shared mark and with one
 * mark per kind, draws by weight among the kinds that are free, and moves both marks on after a
 * choice. A spawn point goes the same way through PerformRandomizer, which puts the chosen child
 * into the work list. The manager is a single shared instance, so a test gets it from manager()
 * first and changes weights and marks only afterwards.
 */
#include "WorldFixture.h"

#include "world/SpawnUpgrade.h"
#include "world/SubScene.h"
#include "world/Track.h"
#include "world/TrackController.h"

#include <limits>

#include <map>

using namespace worldtest;

namespace {

class SpawnUpgradeManagerTest : public WorldTest {
protected:
    SpawnUpgradeManager& manager() {
        SpawnUpgradeManager& m = SpawnUpgradeManager::Instance();
        // A fixed seed makes the weighted draws repeatable, so the long walk below gives the same
        // spawns in each run. After the restart the first mark stands at 250 m.
        m.SetSeed(1234);
        m.Restart();
        return m;
    }
    // The kind chosen at every z from..to in steps, as (z, type).
    std::vector<std::pair<float, PropType>> walk(SpawnUpgradeManager& m, float from, float to, float step) {
        std::vector<std::pair<float, PropType>> out;
        // The positions have to rise, because a choice moves the marks ahead of the z it was made
        // at; a z without a choice is left out of the list.
        for (float z = from; z <= to; z += step)
            if (auto* kind = m.SelectAt(z)) out.push_back({z, kind->type});
        return out;
    }
    // A spawn point with its five pickups as children.
    SpawnUpgrade* spawnPoint(float z) {
        auto* go = engine::GameObject::Create("Spawn");
        go->transform()->SetPosition({0, 0, z});
        auto* s = go->AddComponent<SpawnUpgrade>();
        // The children are not switched off here, so a spawn point that shows nothing has to hide
        // them itself.
        auto child = [go](const char* name) {
            auto* c = engine::GameObject::Create(name, go->transform());
            return engine::Ref<engine::GameObject>(c);
        };
        s->doubleScoreMultiplier = child("x2");
        s->flypackPickup = child("jetpack");
        s->superShoes = child("shoes");
        s->magnetBooster = child("magnet");
        s->gem = child("key");
        return s;
    }
    // 250 m are 2000 units and 300 m are 2400.
    const float d = 8; // units per metre
};

TEST_F(SpawnUpgradeManagerTest, EntriesComeFromTheUpgradeTable) {
    SpawnUpgradeManager& m = manager();
    ASSERT_EQ(m.pickups.size(), 5u);
    // The manager's list is compared by index, so this order has to match the order of its
    // entries.
    const PropType order[] = {PropType::doubleMultiplier, PropType::flypack, PropType::supershoes, PropType::coinmagnet,
                              PropType::gem};
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.pickups[i]->type, order[i]);
        EXPECT_EQ(m.pickups[i]->spawnProbability, Upgrades::upgrades[order[i]].spawnProbability);
        EXPECT_FLOAT_EQ(m.pickups[i]->spawnDistanceMin, d * Upgrades::upgrades[order[i]].minimumMeters);
    }
    // The jetpack's weight is also held apart from its entry, since a ban sets the entry to 0 and
    // the weight has to come back later.
    EXPECT_EQ(m.flypackSpawnProbability, 10);
    EXPECT_FLOAT_EQ(m.spawnSpacing, 300 * d);
    EXPECT_FLOAT_EQ(m.spawnZ, 250 * d);
}

TEST_F(SpawnUpgradeManagerTest, TheFirstPowerUpComesBeyond250MetresAndTwoAreAtLeast300MetresApart) {
    SpawnUpgradeManager& m = manager();
    // The walk covers 25 km. With 300 m between spawns there is room for about 80, so more than 50
    // shows that the marks do not hold power-ups back much longer than they must.
    const auto spawns = walk(m, 0, 200000, 40);
    ASSERT_GT(spawns.size(), 50u);
    EXPECT_GT(spawns.front().first, 250 * d);
    std::map<PropType, float> last;
    std::map<PropType, int> kinds;
    for (size_t i = 0; i < spawns.size(); ++i) {
        if (i > 0) {
            EXPECT_GE(spawns[i].first - spawns[i - 1].first, 300 * d);
        }
        const auto [z, type] = spawns[i];
        // Each kind keeps its own spacing too.
        if (last.count(type)) {
            EXPECT_GT(z - last[type], Upgrades::upgrades[type].minimumMeters * d);
        }
        last[type] = z;
        ++kinds[type];
    }
    // All five kinds have to turn up, and the magnet more often than the key.
    EXPECT_EQ(kinds.size(), 5u);
    EXPECT_GT(kinds[PropType::coinmagnet], kinds[PropType::gem]);
}

TEST_F(SpawnUpgradeManagerTest, AKindWaitsForItsOwnSpacingWhileOthersSpawn) {
    SpawnUpgradeManager& m = manager();
    for (SpawnUpgradeManager::PickupType* p : m.pickups)
        p->spawnProbability = 0;
    m.magnetBooster.spawnProbability = 1;
    // One unit past the mark, because the mark itself draws nothing. Here z0 is 2001, so the
    // magnet's own mark moves to 2001 + 4000 = 6001 and the shared one to 4401.
    const float z0 = 250 * d + 1;
    ASSERT_EQ(m.SelectAt(z0), &m.magnetBooster);
    EXPECT_FLOAT_EQ(m.magnetBooster.spawnZ, z0 + 500 * d);
    // 300 m on another kind may spawn, but not the magnet (500 m of its own).
    m.superShoes.spawnProbability = 1;
    // This is 4402: past the shared mark but short of the magnet's 6001. Both kinds have weight 1,
    // yet only the shoes are free, so the draw has one possible result.
    const float z1 = z0 + 300 * d + 1;
    EXPECT_EQ(m.SelectAt(z1), &m.superShoes);
    // Another 300 m on the magnet is free again, the shoes are not.
    const float z2 = z1 + 300 * d + 1;
    // At 6803 the shared mark of 6802 and the magnet's 6001 are both behind.
    EXPECT_EQ(m.SelectAt(z2), &m.magnetBooster);
}

TEST_F(SpawnUpgradeManagerTest, NoKindEligibleLeavesTheSpacingAloneAZeroSumMovesIt) {
    SpawnUpgradeManager& m = manager();
    for (SpawnUpgradeManager::PickupType* p : m.pickups)
        p->spawnZ = 1e9f;
    // 5000 is past the shared mark of 2000, but each kind's own mark is far ahead. With no
    // candidate the shared mark stays, so the next spawn point may try again at once.
    EXPECT_EQ(m.SelectAt(5000), nullptr);
    EXPECT_FLOAT_EQ(m.spawnZ, 250 * d);
    for (SpawnUpgradeManager::PickupType* p : m.pickups) {
        // The lowest float frees each kind from its own spacing, which leaves the zero weights as
        // the only reason for an empty result. This time the shared mark does move, to 5000 + 2400
        // = 7400.
        p->spawnZ = std::numeric_limits<float>::lowest();
        p->spawnProbability = 0;
    }
    EXPECT_EQ(m.SelectAt(5000), nullptr);
    EXPECT_FLOAT_EQ(m.spawnZ, 5000 + 300 * d);
    // At or before the mark nothing is drawn.
    EXPECT_EQ(m.SelectAt(5000 + 300 * d), nullptr);
}

TEST_F(SpawnUpgradeManagerTest, ASpawnPointShowsTheChosenObjectOnlyAndNothingBeforeTheMark) {
    SpawnUpgradeManager& m = manager();
    for (SpawnUpgradeManager::PickupType* p : m.pickups)
        p->spawnProbability = p == &m.superShoes ? 1 : 0;
    // The jetpack's entry takes its weight from this value when a spawn point is randomized, so a
    // zero in the entry alone would not keep it out.
    m.flypackSpawnProbability = 0;
    SpawnUpgrade* early = spawnPoint(100);
    std::vector<engine::GameObject*> work;
    early->PerformRandomizer(work);
    EXPECT_TRUE(work.empty());
    for (engine::Transform* c : early->transform()->children())
        EXPECT_FALSE(c->gameObject()->activeSelf());

    // The try at 100 lay before the mark of 2000 and did not move it, so 3000 is free to spawn.
    SpawnUpgrade* later = spawnPoint(3000);
    later->PerformRandomizer(work);
    ASSERT_EQ(work.size(), 1u);
    EXPECT_EQ(work[0], later->superShoes.get());
    EXPECT_FALSE(later->magnetBooster->activeSelf());
}

TEST_F(SpawnUpgradeManagerTest, NoJetpackWhereTheTrackForbidsIt) {
    auto* trackGo = engine::GameObject::Create("TrackController");
    TrackController* track = trackGo->AddComponent<TrackController>();
    // A sub-scene that allows the jetpack (the city data is not needed for that).
    auto* cityGo = engine::GameObject::Create("City");
    cityGo->SetActive(false);
    Track* city = cityGo->AddComponent<Track>();
    city->subScenes[0].allowFlypack = true;
    city->currentSubSceneId = 0;
    track->currentTrack = city;
    SpawnUpgradeManager& m = manager();
    for (SpawnUpgradeManager::PickupType* p : m.pickups)
        p->spawnProbability = 0;
    m.flypackSpawnProbability = 5;

    // The next chest is forced less than 300 units beyond the laid track: no jetpack, and nothing else has weight.
    track->trackPieceZ = 4000;
    track->chestZ = {4200};
    track->nextChestIndex = 0;
    ASSERT_FALSE(track->AllowFlypack());
    SpawnUpgrade* spawn = spawnPoint(5000);
    std::vector<engine::GameObject*> work;
    spawn->PerformRandomizer(work);
    EXPECT_TRUE(work.empty());
    EXPECT_EQ(m.flypackPickup.spawnProbability, 0);
    EXPECT_FALSE(spawn->flypackPickup->activeSelf());

    // Allowed again, the jetpack gets its weight back and marks the track.
    track->chestZ = {1000000};
    ASSERT_TRUE(track->AllowFlypack());
    // The banned try at 5000 was a draw with no weight and moved the shared mark to 7400. The next
    // point has to lie beyond that, and after its spawn at 9000 the mark is 11400, which 20000
    // clears as well.
    SpawnUpgrade* next = spawnPoint(9000);
    next->PerformRandomizer(work);
    ASSERT_EQ(work.size(), 1u);
    EXPECT_EQ(work[0], next->flypackPickup.get());
    EXPECT_FLOAT_EQ(track->lastFlypackSpawnZ, 9000);

    // A sub-scene that forbids it bans it as well.
    city->subScenes[0].allowFlypack = false;
    SpawnUpgrade* third = spawnPoint(20000);
    // Emptied so that the check sees only what the third point adds.
    work.clear();
    third->PerformRandomizer(work);
    EXPECT_TRUE(work.empty());
}

} // namespace
