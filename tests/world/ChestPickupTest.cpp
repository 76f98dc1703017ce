/*
 * Touches chest pickups by calling NotifyPickup directly and checks what the run's statistics, the
 * task reports and the chest's own parts show afterwards. The value a chest adds is a bit chosen
 * by the TrackController's nextChestIndex, so a test that needs a certain index creates the
 * controller before the touch. Without a controller the first bit is used.
 */
#include "WorldFixture.h"

#include "engine/physics/BoxCollider.h"
#include "world/ChestPickup.h"
#include "world/TrackController.h"

#include <climits>

using namespace worldtest;

namespace {

class ChestPickupTest : public WorldTest {
protected:
    // Activation comes last, when the collider, renderer and curtain that a touch switches off are
    // already set.
    ChestPickup* chest() {
        auto* go = engine::GameObject::Create("Chest");
        go->AddComponent<TrackObject>();
        auto* box = go->AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        go->AddComponent<engine::MeshFilter>();
        auto* look = go->AddComponent<engine::MeshRenderer>();
        auto* curtain = engine::GameObject::Create("Curtain", go->transform());
        ChestPickup* c = go->AddComponent<ChestPickup>();
        c->pickupCollider = box;
        c->meshRenderer = look;
        c->lightCurtain = curtain;
        go->GetComponent<TrackObject>()->Activate();
        return c;
    }
};

TEST_F(ChestPickupTest, TheBitIsThatOfTheLastChestPieceAndNeverANegativeShift) {
    struct Case {
        int nextChestIndex;
        int32_t bit;
    };
    // Index n gives bit n - 1, so 5 gives 1 << 4 = 16, and indexes below 1 count as 1. Index 32
    // reaches the sign bit, hence INT32_MIN; 33 wraps round to the first bit.
    for (const Case c : {Case{0, 1}, Case{-3, 1}, Case{1, 1}, Case{2, 2}, Case{5, 16}, Case{31, 1 << 30},
                         Case{32, INT32_MIN}, Case{33, 1}, Case{34, 2}})
        EXPECT_EQ(ChestPickup::ChestBit(c.nextChestIndex), c.bit) << c.nextChestIndex;
}

TEST_F(ChestPickupTest, AChestTouchedTwiceCountsOnceWithFeedbackAndScore) {
    auto* trackGo = engine::GameObject::Create("TrackController");
    TrackController* track = trackGo->AddComponent<TrackController>();
    track->nextChestIndex = 2;
    int changes = 0;
    auto sub = GameStats::Instance().OnChestsChanged.Subscribe([&] { ++changes; });
    ChestPickup* c = chest();
    c->NotifyPickup(particles);
    c->NotifyPickup(particles);
    // A sum of bits, not a number of chests: index 2 adds 2 once. A second addition would make it
    // 4.
    EXPECT_EQ(GameStats::Instance().chestPickups(), 2);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(reportsOf(TaskTarget::Chestes), 1);
    EXPECT_EQ(count("fenwa_Kq_powerUp"), 1);
    EXPECT_EQ(GameStats::Instance().score(), 30 * PlayerInfo::Instance().scoreMultiplier());
    EXPECT_FALSE(c->canPickup);
    EXPECT_FALSE(c->meshRenderer->enabled());
    EXPECT_FALSE(c->pickupCollider->enabled());
    EXPECT_FALSE(c->lightCurtain->activeSelf());
}

TEST_F(ChestPickupTest, AChestBeforeTheFirstChestPieceCountsAsTheFirst) {
    ChestPickup* c = chest(); // no track controller: no chest piece laid yet
    c->NotifyPickup(particles);
    EXPECT_EQ(GameStats::Instance().chestPickups(), 1);
}

TEST_F(ChestPickupTest, TwoChestsUnderOneChestIndexCarryIntoTheNextBit) {
    auto* trackGo = engine::GameObject::Create("TrackController");
    trackGo->AddComponent<TrackController>()->nextChestIndex = 1;
    chest()->NotifyPickup(particles);
    chest()->NotifyPickup(particles);
    // The bits are added, not OR-ed: 1 + 1 = 2, where an OR would have left 1.
    EXPECT_EQ(GameStats::Instance().chestPickups(), 2); // one bit: the notice shows one chest
}

} // namespace
