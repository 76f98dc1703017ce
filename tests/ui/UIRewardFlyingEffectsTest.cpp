// Reward flights: each kind flies its own effect to the end point and runs the action once on arrival; a kind
// without an effect still hands the reward over. The update-reward cell shows and pays the reward it was given.

#include "InRunFixture.h"

#include "foundation/PlayerInfo.h"
#include "progression/UpdateRewardManager.h"
#include "ui/UIRewardFlyingEffects.h"
#include "widgets/UILabel.h"
#include "widgets/UISprite.h"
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

TEST_F(UIRewardFlyingEffectsTest, RewardCellShowsAndPaysItsReward) {
    auto* cell = engine::GameObject::Create("Cell")->AddComponent<UIRewardHelper>();
    cell->uiReward.Icon = engine::GameObject::Create("Icon")->AddComponent<widgets::UISprite>();
    cell->uiReward.Number = engine::GameObject::Create("Number")->AddComponent<widgets::UILabel>();
    PlayerInfo& p = PlayerInfo::Instance();
    const int coins = p.amountOfCoins();
    cell->GetReward(3); // nothing shown yet: nothing paid
    cell->RefreshUI(nullptr);
    EXPECT_EQ(cell->reward(), nullptr);
    EXPECT_EQ(p.amountOfCoins(), coins);

    UpdateReward reward{UpdateRewardType::Coins, 250, "coins", "icon_coins", engine::Color(1, 0.5f, 0, 1)};
    cell->RefreshUI(&reward);
    reward.number = 1; // the cell keeps what it showed
    EXPECT_EQ(cell->uiReward.Number->text(), "X 250");
    EXPECT_EQ(cell->uiReward.Number->color(), engine::Color(1, 0.5f, 0, 1));
    EXPECT_EQ(cell->uiReward.Icon->spriteName(), "icon_coins");
    cell->GetReward(2);
    EXPECT_EQ(p.amountOfCoins(), coins + 500);
    cell->RefreshUI(nullptr); // keeps the reward
    ASSERT_NE(cell->reward(), nullptr);
    EXPECT_EQ(cell->reward()->number, 250);
}

} // namespace
