// The profile's currencies, level, best score, multipliers, stocks and tiers.

#include "ProfileFixture.h"

#include "run/GameStats.h"

using namespace profiletest;

namespace {

// Checks how the profile stores amounts, derives multipliers and prices from them, and tells
// others of a change through events, the dirty flag and the ranking data. The fixture requests a
// guest user first, because ranking() reads the server data that scores and levels are reported
// to. Upgrades, TasksData and GameStats are shared with the profile, so tests fill or switch them
// directly and then ask the profile for the result.
class PlayerInfoEconomyTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // ranking() dereferences currentServerData, so the user is requested here, before a test
        // can read it.
        Network::ServerManager::Instance().RequestUserInformation(Network::PlatFormType::guest, "local_1");
    }
    Network::ServerData& ranking() { return *Network::ServerManager::Instance().currentServerData; }
};

TEST_F(PlayerInfoEconomyTest, CurrencyAndLevelSettersClampMarkAndRaise) {
    struct Case {
        const char* what;
        // Pointers to the setter, getter and event let one loop check the same rules for coins,
        // keys, experience and level.
        void (PlayerInfo::*set)(int);
        int (PlayerInfo::*get)() const;
        engine::Event<> PlayerInfo::*event;
        int value, stored;
    };
    const Case cases[] = {
        {"coins -50", &PlayerInfo::SetAmountOfCoins, &PlayerInfo::amountOfCoins, &PlayerInfo::onCoinsChanged, -50, 0},
        {"coins 70", &PlayerInfo::SetAmountOfCoins, &PlayerInfo::amountOfCoins, &PlayerInfo::onCoinsChanged, 70, 70},
        {"keys -1", &PlayerInfo::SetAmountOfKeys, &PlayerInfo::amountOfKeys, &PlayerInfo::onKeysChanged, -1, 0},
        {"exp -9", &PlayerInfo::SetAmountOfExp, &PlayerInfo::amountOfExp, &PlayerInfo::onExpChanged, -9, 0},
        {"level 0", &PlayerInfo::SetAmountOfLevel, &PlayerInfo::amountOfLevel, &PlayerInfo::onLevelChanged, 0, 1},
        {"level 1", &PlayerInfo::SetAmountOfLevel, &PlayerInfo::amountOfLevel, &PlayerInfo::onLevelChanged, 1, 1},
        {"level 2", &PlayerInfo::SetAmountOfLevel, &PlayerInfo::amountOfLevel, &PlayerInfo::onLevelChanged, 2, 2},
        {"level 999", &PlayerInfo::SetAmountOfLevel, &PlayerInfo::amountOfLevel, &PlayerInfo::onLevelChanged, 999, 999},
        {"level 5000", &PlayerInfo::SetAmountOfLevel, &PlayerInfo::amountOfLevel, &PlayerInfo::onLevelChanged, 5000,
         999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PlayerInfo& p = profile();
        // The rows work on one profile, so the dirty flag of the previous row has to be cleared
        // before this one can prove that its setter marks.
        p.Save();
        ASSERT_FALSE(p.IsDirty());
        int raised = 0;
        // The handler holds a reference to raised, which is declared first and therefore outlives
        // the subscription.
        auto sub = (p.*c.event).Subscribe([&] { ++raised; });
        (p.*c.set)(c.value);
        (p.*c.set)(c.value); // unchanged values raise too
        EXPECT_EQ((p.*c.get)(), c.stored);
        EXPECT_EQ(raised, 2);
        EXPECT_TRUE(p.IsDirty());
    }
    // The ranking receives the level as text and after clamping: 999, not the 5000 of the last
    // row.
    EXPECT_EQ(ranking().playerLevel->Value(), "999");
}

TEST_F(PlayerInfoEconomyTest, BestScoreKeepsTheHigherValueAndReportsUpTo99999999) {
    PlayerInfo& p = profile();
    // A reset stores the score directly, which gives a best score of 5000 while the ranking still
    // stands at 0.
    p.ResetHighestScoreTo(5000); // no report
    EXPECT_EQ(ranking().score_week->score(), 0);
    p.SetHighestScore(3000); // not stored, still reported
    EXPECT_EQ(p.highestScore(), 5000);
    EXPECT_EQ(ranking().score_week->score(), 3000);
    EXPECT_EQ(ranking().score_global->score(), 3000);
    p.SetHighestScore(120'000'000); // stored, not reported
    EXPECT_EQ(p.highestScore(), 120'000'000);
    EXPECT_EQ(ranking().score_week->score(), 3000);
    // This is the largest score still reported. Storing and reporting are decided separately, so
    // it reaches the ranking although the stored best of 120,000,000 is higher.
    p.SetHighestScore(99'999'999);
    EXPECT_EQ(ranking().score_global->score(), 99'999'999);
}

TEST_F(PlayerInfoEconomyTest, ScoreMultipliers) {
    PlayerInfo& p = profile();
    EXPECT_EQ(p.rawMultiplier(), 1);
    // The raw multiplier is the mission set plus 1, capped at 30: set 28 gives 29, set 29 gives
    // 30, and set 80 stays at 30.
    p.InitCurrentTaskSet(0, 3, true);
    EXPECT_EQ(p.rawMultiplier(), 1);
    p.InitCurrentTaskSet(28, 3, true);
    EXPECT_EQ(p.rawMultiplier(), 29);
    p.InitCurrentTaskSet(29, 3, true);
    EXPECT_EQ(p.rawMultiplier(), 30);
    p.InitCurrentTaskSet(80, 3, true);
    EXPECT_EQ(p.rawMultiplier(), 30);

    p.SetAmountOfLevel(20);
    // The score multiplier starts from the level, not from the raw multiplier, which is 30 at this
    // point.
    EXPECT_EQ(p.scoreMultiplier(), 20);
    int raised = 0;
    auto sub = p.onScoreMultiplierChanged.Subscribe([&] { ++raised; });
    GameStats::Instance().SetScoreBooster5Activated(true);
    GameStats::Instance().SetScoreBooster10Activated(true);
    p.SetDoubleScore(true);
    p.SetDoubleScore(true); // no change, no event
    // The boosters are added before doubling: (20 + 5 + 10) * 2 = 70. Doubling first would give
    // 55. The three events come from the two boosters and the first SetDoubleScore.
    EXPECT_EQ(p.scoreMultiplier(), 70);
    EXPECT_EQ(raised, 3);
    // GameStats is a shared instance, so the boosters are switched off again to keep them out of
    // other tests.
    GameStats::Instance().SetScoreBooster5Activated(false);
    GameStats::Instance().SetScoreBooster10Activated(false);
    p.SetDoubleScore(false);
}

TEST_F(PlayerInfoEconomyTest, StocksAndTiers) {
    PlayerInfo& p = profile();
    p.Save();
    int raised = 0;
    auto sub = p.onPowerupAmountChanged.Subscribe([&] { ++raised; });
    p.UseUpgrade(PropType::chest);
    EXPECT_EQ(p.GetUpgradeAmount(PropType::chest), -1); // no floor
    p.IncreaseUpgradeAmount(PropType::scorebooster, 4);
    EXPECT_EQ(p.GetUpgradeAmount(PropType::scorebooster), 4);
    // One event for the use and one for the increase. The refused calls further down must leave
    // this count at 2.
    EXPECT_EQ(raised, 2);
    EXPECT_TRUE(p.IsDirty());

    LogWatch log;
    p.IncreaseUpgradeAmount(PropType::flypack, 1);
    p.IncreasePowerupTier(PropType::helmet);
    // Using a type that has no stock is silently ignored: it adds no third error and raises no
    // event.
    p.UseUpgrade(PropType::flypack);
    EXPECT_EQ(log.errors, (std::vector<std::string>{"Trying to increase upgrade amount for a non-consumable",
                                                    "Trying to increase tier for a non-tiered upgrade"}));
    EXPECT_EQ(raised, 2);
    // A refused increase creates no entry, so asking for the amount still throws.
    EXPECT_THROW(p.GetUpgradeAmount(PropType::flypack), std::out_of_range);

    p.SetUpgradeAmount(PropType::gem, 2); // adds the type, quietly
    EXPECT_EQ(p.GetUpgradeAmount(PropType::gem), 2);
    EXPECT_EQ(raised, 2);

    p.IncreasePowerupTier(PropType::flypack);
    p.IncreasePowerupTier(PropType::supershoes);
    p.IncreasePowerupTier(PropType::supershoes);
    // The sum is 1 for flypack and 2 for supershoes; the refused helmet tier adds nothing.
    EXPECT_EQ(p.GetUpgradeTierSum(), 3);
    EXPECT_EQ(p.GetCurrentTier(PropType::gem), 0);

    Upgrade jet;
    // Durations are indexed by tier. flypack stands at tier 1 and gets 15; raising it to tier 2
    // goes past the two entries, and the lookup throws.
    jet.durations = {10, 15};
    jet.speed = 3.5f;
    Upgrades::upgrades[PropType::flypack] = jet;
    EXPECT_FLOAT_EQ(p.GetPowerupDuration(PropType::flypack), 15);
    EXPECT_FLOAT_EQ(p.GetPowerupSpeed(PropType::flypack), 3.5f);
    EXPECT_FLOAT_EQ(p.GetPowerupDuration(PropType::coinmagnet), 0);
    p.IncreasePowerupTier(PropType::flypack);
    EXPECT_THROW(p.GetPowerupDuration(PropType::flypack), std::out_of_range);
}

TEST_F(PlayerInfoEconomyTest, FreeUpgradesComeBackAfterTheIntervalAndEachDay) {
    engine::Clock::SetFixedUtc(utc(2024, 3, 7, 10, 0, 0));
    PlayerInfo& p = profile();
    EXPECT_TRUE(p.CheckIfFreeUpgrade());
    p.UseFreeUpgrade();
    EXPECT_EQ(p.freeUpgradeCount(), 2);
    // The wait is two minutes and its end is included: 1:59 after the use is too early, 2:00 is
    // enough.
    engine::Clock::SetFixedUtc(utc(2024, 3, 7, 10, 1, 59));
    EXPECT_FALSE(p.CheckIfFreeUpgrade());
    engine::Clock::SetFixedUtc(utc(2024, 3, 7, 10, 2, 0));
    EXPECT_TRUE(p.CheckIfFreeUpgrade());
    p.UseFreeUpgrade();
    // UseFreeUpgrade() does not check the wait itself, so two calls in a row bring the count from
    // 2 to 0. After that the interval no longer helps, only a new date does.
    p.UseFreeUpgrade();
    engine::Clock::SetFixedUtc(utc(2024, 3, 7, 23, 0, 0));
    EXPECT_FALSE(p.CheckIfFreeUpgrade()); // none left today
    engine::Clock::SetFixedUtc(utc(2024, 3, 8, 0, 0, 1));
    EXPECT_TRUE(p.CheckIfFreeUpgrade());
    EXPECT_EQ(p.freeUpgradeCount(), 3);
}

TEST_F(PlayerInfoEconomyTest, ThePowerupBadgeLooksAtFreeUpgradesThenPrices) {
    PlayerInfo& p = profile();
    Upgrade magnet;
    // Prices are indexed by the tier to be bought, so index 1 is the first step up from tier 0.
    magnet.pricesRaw = {0, 500, 1000};
    magnet.levelPriceMultiplyer = 100;
    Upgrades::upgrades[PropType::coinmagnet] = magnet;
    EXPECT_TRUE(p.CanIncreasePowerup()); // a free upgrade is waiting
    // Using the free upgrade starts its wait, which leaves the price as the only way to light the
    // badge.
    p.UseFreeUpgrade();
    EXPECT_FALSE(p.CanIncreasePowerup()); // the next tier costs 500, and the coins are 0
    p.SetAmountOfCoins(500);
    EXPECT_FALSE(p.CanIncreasePowerup()); // strictly below the coins
    p.SetAmountOfCoins(501);
    EXPECT_TRUE(p.CanIncreasePowerup());
    // The price grows with the storyline sets reached.
    TasksData::singleuseTasks.assign(2, {});
    p.InitCurrentTaskSet(5, 3, true);
    // The price is 500 + 2 * 100 = 700: set 5 counts only as far as the two sets in the table. The
    // 501 coins no longer suffice. Tier 3 has no price, which is reported as -1.
    EXPECT_EQ(magnet.getPrice(1), 700);
    EXPECT_EQ(magnet.getPrice(3), -1);
    EXPECT_FALSE(p.CanIncreasePowerup());
}

} // namespace
