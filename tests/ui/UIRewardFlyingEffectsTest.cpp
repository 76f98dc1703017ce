// Reward flights: each kind flies its own effect to the end point and runs the action once on arrival; a kind
// without an effect still hands the reward over.

#include "InRunFixture.h"

#include "ui/UIRewardFlyingEffects.h"
#include "world/FlyEffect.h"

namespace {

using UIRewardFlyingEffectsTest = InRunFixture;

TEST_F(UIRewardFlyingEffectsTest, FlightRunsItsActionOnceOnArrival) {
    auto* effects = engine::GameObject::Create("Flights")->AddComponent<UIRewardFlyingEffects>();
    EXPECT_EQ(UIRewardFlyingEffects::Instance(), effects);
    effects->coin = engine::GameObject::Create("Coin")->AddComponent<FlyEffect>();
    effects->key = engine::GameObject::Create("Key")->AddComponent<FlyEffect>();
    Step();
    int coins = 0, keys = 0, boosters = 0;
    effects->Coin({0, 0}, {3, 4}, 0.5f, [&] { ++coins; });
    effects->Key({1, 1}, {-2, 5}, 1.0f, [&] { ++keys; });
    StepSeconds(0.4f);
    EXPECT_EQ(coins, 0);
    StepSeconds(0.2f);
    EXPECT_EQ(coins, 1);
    EXPECT_EQ(effects->coin->transform()->position(), (engine::Vector3{3, 4, 0}));
    EXPECT_EQ(keys, 0);
    StepSeconds(1);
    EXPECT_EQ(coins, 1);
    EXPECT_EQ(keys, 1);
    effects->ScoreBooster({0, 0}, {1, 1}, 0.5f, [&] { ++boosters; }); // no effect set for this kind
    EXPECT_EQ(boosters, 1);
}

} // namespace
