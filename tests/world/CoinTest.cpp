/*
 * Follows a coin from being laid to being collected, and what a pickup leaves behind in the
 * statistics, the sounds and the task reports. Most checks call NotifyPickup directly, and one
 * lets the engine bring runner and coin together. The counters live in singletons, so the table
 * test resets them for each row before it sets lane, height and mode.
 */
#include "WorldFixture.h"

#include "world/Coin.h"
#include "world/Flypack.h"
#include "world/SpringJump.h"

using namespace worldtest;

namespace {

class CoinTest : public WorldTest {
protected:
    Coin* coinAt(engine::Vector3 p) { return lendCoinAt(p)->GetComponent<Coin>(); }
};

TEST_F(CoinTest, CountersByLaneHeightModeAndDoubleCoins) {
    struct Case {
        const char* name;
        int lane;
        float runnerY;
        bool doubleCoins, board, jetpack, spring;
        int coins, inAir, flypack, springJump, helmet, left, centre, right;
    };
    const std::vector<Case> cases = {
        {"left lane", 0, 0, false, false, false, false, 1, 0, 0, 0, 0, 1, 0, 0},
        {"centre lane", 1, 0, false, false, false, false, 1, 0, 0, 0, 0, 0, 1, 0},
        {"right lane", 2, 0, false, false, false, false, 1, 0, 0, 0, 0, 0, 0, 1},
        {"between lanes", 5, 0, false, false, false, false, 1, 0, 0, 0, 0, 0, 0, 0},
        {"double coins", 1, 0, true, false, false, false, 2, 0, 0, 0, 0, 0, 1, 0},
        {"jetpack in the air, centre", 1, 90, false, false, true, false, 1, 1, 1, 0, 0, 0, 1, 0},
        {"spring jump", 2, 50, false, false, false, true, 1, 1, 0, 1, 0, 0, 0, 1},
        {"on the board, low jump", 0, 15, false, true, false, false, 1, 0, 0, 0, 1, 1, 0, 0},
    };
    auto* modes = engine::GameObject::Create("Modes");
    Flypack* flypack = modes->AddComponent<Flypack>();
    SpringJump* spring = modes->AddComponent<SpringJump>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameStats::ResetInstance();
        // Fetched after the reset, so that the reference belongs to this row's instance.
        GameStats& stats = GameStats::Instance();
        PlayerInfo::Instance().SetHasDoubleCoins(c.doubleCoins);
        character->trackIndex = c.lane;
        character->transform()->SetPosition({0, c.runnerY, 100});
        flypack->isActive = c.jetpack;
        spring->isActive = c.spring;
        Helmet::ResetInstance();
        if (c.board) {
            game->attachment->Add(&Helmet::Instance());
            // The board becomes active only through this update; adding it is not enough for the
            // pickup to count for the helmet.
            game->attachment->Update();
            ASSERT_TRUE(Helmet::Instance().IsActive());
        }
        Coin* coin = coinAt({0, c.runnerY, 100});
        coin->NotifyPickup(particles);
        coin->NotifyPickup(particles); // the second touch finds it collected
        EXPECT_EQ(stats.coins(), c.coins);
        EXPECT_EQ(stats.coinsInAir(), c.inAir);
        EXPECT_EQ(stats.coinsWithFlypack(), c.flypack);
        EXPECT_EQ(stats.coinsWithSpringJump(), c.springJump);
        EXPECT_EQ(stats.coinsWithHelmet(), c.helmet);
        EXPECT_EQ(stats.coinsCollectedOnLeftTrack(), c.left);
        EXPECT_EQ(stats.coinsCollectedOnCenterTrack(), c.centre);
        EXPECT_EQ(stats.coinsCollectedOnRightTrack(), c.right);
        // Ends the board and lets the attachment process it, so that no row hands its modes on to
        // the next.
        game->attachment->StopWithNoEnding();
        game->attachment->Update();
    }
}

TEST_F(CoinTest, ACollectedCoinIsHiddenButKeepsItsTriggerAndChimes) {
    Coin* coin = coinAt({0, 0, 50});
    coin->NotifyPickup(particles);
    EXPECT_FALSE(coin->CanPickup());
    EXPECT_FALSE(coin->meshRenderer->enabled());
    // With the trigger still on, a later touch can still arrive; it is the collected state that
    // keeps the coin from counting twice.
    EXPECT_TRUE(coin->pickupCollider->enabled());
    EXPECT_EQ(count("fenwa_Kq_coin"), 1);
    EXPECT_EQ(reportsOf(TaskTarget::EarnCoin), 1);
}

TEST_F(CoinTest, RunningIntoACoinCollectsIt) {
    game->IsInGame.SetValue(true);
    character->trackIndex = 1;
    character->transform()->SetPosition({0, 0, 0});
    // Laid over the runner's own position, so the touch comes out of the engine's steps and not
    // from a call to NotifyPickup.
    Coin* coin = coinAt({0, 1, 0});
    eng.Step();
    eng.Step();
    EXPECT_EQ(GameStats::Instance().coins(), 1);
    EXPECT_FALSE(coin->CanPickup());
}

TEST_F(CoinTest, ActivationPutsThePivotAndGlowBack) {
    Coin* coin = coinAt({0, 0, 50});
    ASSERT_TRUE(coin->pivot);
    // Pooled coins are used again, so a pivot moved during one use must not show in the next;
    // activation has to set it back to zero.
    coin->pivot->SetLocalPosition({3, 4, 5});
    coin->OnActivate();
    EXPECT_EQ(coin->pivot->localPosition(), engine::Vector3{});
}

} // namespace
