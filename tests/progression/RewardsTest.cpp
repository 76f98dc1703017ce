// Chest rolls and payouts, the daily sign-in calendar, free rewards and the queue of rewards to celebrate.

#include "ProgressionFixture.h"

#include "engine/Resources.h"
#include "progression/RewardManager.h"
#include "progression/UpdateRewardManager.h"
#include "run/GameStats.h"

#include <climits>

namespace {

using namespace progtest;

// With the default range the prize is a single item.
PrizeEntry entry(PrizeEntryType t, float w, int min = 1, int max = 1) {
    return PrizeEntry{t, w, min, max};
}

class RewardsTest : public ProgressionTest {};

TEST_F(RewardsTest, APoolDrawsTheFirstEntryWhoseRunningWeightReachesTheTarget) {
    // The weights run up to 1, 2 and 4, and the target is the roll times 4. A roll of 0.25 gives 1
    // and stops at Coin, 0.5 gives 2 and stops at Key, and 0.51 gives 2.04, which only SEB
    // reaches.
    const PrizeEntryPool pool{
        {entry(PrizeEntryType::Coin, 1), entry(PrizeEntryType::Key, 1), entry(PrizeEntryType::SEB, 2)}};
    // With a total of 0 the target is 0 for any roll, and the first running weight of 0 already
    // reaches it.
    const PrizeEntryPool zero{{entry(PrizeEntryType::Key, 0), entry(PrizeEntryType::SEB, 0)}};
    struct Case {
        const PrizeEntryPool* pool;
        float r;
        PrizeEntryType drawn;
    };
    const Case cases[] = {{&pool, 0.0f, PrizeEntryType::Coin}, {&pool, 0.25f, PrizeEntryType::Coin},
                          {&pool, 0.5f, PrizeEntryType::Key}, // a tie goes to the earlier entry
                          {&pool, 0.51f, PrizeEntryType::SEB}, {&pool, 1.0f, PrizeEntryType::SEB},
                          {&zero, 0.7f, PrizeEntryType::Key}}; // weights summing to 0: the first entry
    for (const Case& c : cases) {
        SCOPED_TRACE(c.r);
        EXPECT_EQ(c.pool->Roll(c.r).itemType, c.drawn);
    }
}

TEST_F(RewardsTest, AChestRollsOnePrizeAPoolWithAnAmountInItsRange) {
    // Four pools but an entry count of 3: the count, not the number of pools, decides how many
    // prizes are rolled, and pools are used from the front.
    Chest c;
    c.type = ChestType::Normal;
    c.entryCount = 3;
    c.PrizeEntryses = {PrizeEntryPool{{entry(PrizeEntryType::Coin, 3, 10, 20), entry(PrizeEntryType::Key, 1, 1, 3)}},
                       PrizeEntryPool{{entry(PrizeEntryType::Coin, 1, 5, 5)}},
                       PrizeEntryPool{{entry(PrizeEntryType::Coin, 1, 5, 6)}},
                       PrizeEntryPool{{entry(PrizeEntryType::LEB, 1)}}};
    std::map<PrizeEntryType, int> drawn;
    for (int i = 0; i < 400; ++i) {
        const std::vector<PrizeEntry> r = c.Roll();
        ASSERT_EQ(r.size(), 3u); // the fourth pool is not used
        ++drawn[r[0].itemType];
        // A rolled prize has its range narrowed to the amount drawn, so both ends carry the same
        // number.
        EXPECT_EQ(r[0].min, r[0].max);
        if (r[0].itemType == PrizeEntryType::Coin) {
            EXPECT_GE(r[0].min, 10);
            EXPECT_LT(r[0].min, 20); // the top of the range is left out
        } else {
            EXPECT_GE(r[0].min, 1);
            EXPECT_LT(r[0].min, 3);
        }
        // A range whose ends are equal gives that number, although the top is otherwise left out.
        EXPECT_EQ(r[1].min, 5);
        // The range from 5 to 6 can only give 5.
        EXPECT_EQ(r[2].min, 5);
    }
    // Coin has weight 3 out of 4, so about 300 of the 400 rolls. The tolerance is a little over
    // three standard deviations, and the fixed seed makes the share the same on each run.
    EXPECT_NEAR(drawn[PrizeEntryType::Coin] / 400.0, 0.75, 0.07);
    // The same seed rolls the same prizes.
    engine::Random::InitState(11);
    // The seed is set right before each roll that is compared, because every draw in between would
    // move the random source on.
    const auto a = c.Roll();
    engine::Random::InitState(11);
    EXPECT_EQ(c.Roll(), a);
    c.entryCount = 0;
    EXPECT_TRUE(c.Roll().empty());
}

TEST_F(RewardsTest, TheFirstGameChestHoldsExperienceAndPaysOnlyThePickedPrizes) {
    // Each item of this kind is worth 4 experience points, which the last check of the test relies
    // on.
    ChestsData::prizeEntryTemplates[PrizeEntryType::SEB] = PrizeEntryTemplate{};
    ChestsData::prizeEntryTemplates[PrizeEntryType::SEB].isExp = true;
    ChestsData::prizeEntryTemplates[PrizeEntryType::SEB].ExpPoint = 4;
    Chest game;
    game.type = ChestType::Game;
    game.entryCount = 2;
    game.PrizeEntryses.assign(2, PrizeEntryPool{{entry(PrizeEntryType::Coin, 1, 30, 30)}});
    const auto first = game.Roll();
    // On a new profile the first game chest swaps its first prize for one SEB, although both pools
    // hold only coins. The opened count then becomes 1, so the next roll follows the pools again.
    EXPECT_EQ(first[0], (PrizeEntry{PrizeEntryType::SEB, 1, 1, 1}));
    EXPECT_EQ(profile().amountOfGameChestesOpened(), 1);
    EXPECT_EQ(game.Roll()[0].itemType, PrizeEntryType::Coin);

    Problems problems;
    // Bit 1 picked, and bits past the two prizes rolled: those are logged and ignored.
    EXPECT_EQ(ChestsData::PayoutPrizes(ChestType::Game, first, 0b1110), 1);
    EXPECT_EQ(profile().amountOfCoins(), 30);
    EXPECT_EQ(profile().amountOfExp(), 0);
    EXPECT_TRUE(problems.Mentions("beyond the 2 prizes"));
    EXPECT_FALSE(profile().IsDirty()) << "paid prizes are saved";
    // Any other chest pays everything, whatever was picked.
    EXPECT_EQ(ChestsData::PayoutPrizes(ChestType::Normal, first, 0), 2);
    EXPECT_EQ(profile().amountOfCoins(), 60);
    EXPECT_EQ(profile().amountOfExp(), 4);
}

TEST_F(RewardsTest, EveryPrizeKindPaysWhatItsTemplateSays) {
    // The template names the kind of token and not the character. The tokens of "turtlefok" are
    // read back below from Girl.
    auto symbol = [](const char* id) {
        PrizeEntryTemplate t;
        t.isSymbol = true;
        t.characterType = id;
        return t;
    };
    auto prop = [](PropType p) {
        PrizeEntryTemplate t;
        t.isProp = true;
        t.propType = p;
        return t;
    };
    PrizeEntryTemplate exp;
    exp.isExp = true;
    exp.ExpPoint = 8;
    // Coin and Key are paid below without a template, so they do not depend on this table.
    ChestsData::prizeEntryTemplates = {{PrizeEntryType::TurtlefokSymbol, symbol("turtlefok")},
                                       {PrizeEntryType::Headspirnt, prop(PropType::headstart2000)},
                                       {PrizeEntryType::Scorebooster, prop(PropType::scorebooster)},
                                       {PrizeEntryType::Helmet, prop(PropType::helmet)},
                                       {PrizeEntryType::MEB, exp}};
    struct Case {
        PrizeEntryType kind;
        int amount;
        // Reads the balance the prize should change. Level and experience are packed into one
        // number, level x 1000 + experience, so 1000 before and 3019 after give a gain of 2019.
        std::function<int()> read;
        int expected;
    };
    PlayerInfo& p = profile();
    // The gain of each kind.
    const Case cases[] = {
        {PrizeEntryType::Coin, 40, [&] { return p.amountOfCoins(); }, 40},
        {PrizeEntryType::Key, 2, [&] { return p.amountOfKeys(); }, 2},
        {PrizeEntryType::TurtlefokSymbol, 7, [&] { return p.GetCollectedSymbols("Girl"); }, 7},
        {PrizeEntryType::Headspirnt, 2, [&] { return p.GetUpgradeAmount(PropType::headstart2000); }, 2},
        {PrizeEntryType::Scorebooster, 1, [&] { return p.GetUpgradeAmount(PropType::scorebooster); }, 1},
        {PrizeEntryType::Helmet, 3, [&] { return p.GetUpgradeAmount(PropType::helmet); }, 3},
        // 8 x 8 experience from level 1: level 2 (needs 8) and on to level 3 (needs 37), 19 left.
        {PrizeEntryType::MEB, 8, [&] { return p.amountOfLevel() * 1000 + p.amountOfExp(); }, 2019},
    };
    Reports reports;
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.kind));
        // Only the gain is compared, so a row does not depend on what the profile started with or
        // on the rows before it.
        const int before = c.read();
        ChestsData::PayoutPrize(PrizeEntry{c.kind, 1, c.amount, c.amount});
        EXPECT_EQ(c.read() - before, c.expected);
    }
    EXPECT_EQ(reports.Sum(TaskTarget::EarnCoin), 40);
    // A won character's tokens saturate: the character is owned and reported once.
    ChestsData::PayoutPrize(PrizeEntry{PrizeEntryType::TurtlefokSymbol, 1, INT_MAX, INT_MAX});
    ChestsData::PayoutPrize(PrizeEntry{PrizeEntryType::TurtlefokSymbol, 1, INT_MAX, INT_MAX});
    EXPECT_EQ(p.GetCollectedSymbols("Girl"), INT_MAX);
    EXPECT_TRUE(p.IsCollectionComplete("Girl"));
    // Girl needs 50 tokens, and the first of the two payouts reaches that. The second must not
    // report her again.
    EXPECT_EQ(reports.Sum(TaskTarget::HaveCharacters), 1);
}

class DailyTest : public ProgressionTest {
protected:
    void SetUp() override {
        ProgressionTest::SetUp();
        using T = DailyLandingAward::DailyLandingRewardType;
        // A short cycle of three days: 10 coins, 2 keys and a gold chest. The claims below come
        // back to the coins on the fourth day.
        DailyLandingAwards::awards.resize(3);
        DailyLandingAwards::awards[0].type = T::Coins;
        DailyLandingAwards::awards[0].Amount = 10;
        DailyLandingAwards::awards[1].type = T::Keys;
        DailyLandingAwards::awards[1].Amount = 2;
        DailyLandingAwards::awards[2].type = T::Chest;
        DailyLandingAwards::awards[2].chestType = ChestType::Gold;
        profile().SetAmountOfKeys(0);
    }
    // Claims (multiple 1 or 2) on the current day: the coins and keys gained.
    std::pair<int, int> Claim(int multiple) {
        bool isToday = false;
        profile().GetDailyLandingDaysInRow(isToday);
        // Both balances are taken before the payout, so the pair returned is the gain. A day that
        // gives a chest shows as (0, 0), just like a refused claim.
        const int coins = profile().amountOfCoins(), keys = profile().amountOfKeys();
        profile().ReceiveDailyLandingPayout(multiple, [] {});
        return {profile().amountOfCoins() - coins, profile().amountOfKeys() - keys};
    }
    // Moves the clock on by whole days and leaves the time of day and the local offset as they
    // are.
    static void NextDays(int days) { engine::Clock::Advance(engine::TimeSpan(days, 0, 0, 0)); }
};

TEST_F(DailyTest, TheCalendarPaysTheNextDayOnEachNewLocalDayAsItRecordsTheClaim) {
    Reports reports;
    EXPECT_EQ(Claim(1), std::pair(10, 0));
    EXPECT_FALSE(profile().DailyLandingPayOut());
    EXPECT_EQ(Claim(1), std::pair(0, 0)); // the same day again
    // Shortly after midnight local time is a new day, while UTC is still the old one.
    engine::Clock::SetFixedUtc(utc(2024, 3, 7, 23));
    engine::Clock::SetLocalOffsetOverride(engine::TimeSpan(2, 0, 0));
    EXPECT_EQ(Claim(1), std::pair(0, 2));
    // A week away does not reset the cycle: the third day is a chest, queued for its celebration.
    NextDays(7);
    const int queued = RewardManager::rewardsToUnlockCount();
    EXPECT_EQ(Claim(1), std::pair(0, 0));
    // The chest day and a refused claim both give (0, 0). The queue growing by one is what tells
    // them apart.
    ASSERT_EQ(RewardManager::rewardsToUnlockCount(), queued + 1);
    EXPECT_EQ(profile().pendingRewards().back().CelebrationRewardOrigin, CelebrationRewardOrigin::SuperChest);
    // The cycle wraps round.
    NextDays(1);
    EXPECT_EQ(Claim(1), std::pair(10, 0));
    // There were five claims, but the repeated one on the first day was refused, so four are
    // reported. The week away costs nothing in the second sum either.
    EXPECT_EQ(reports.Sum(TaskTarget::DailyQuests), 4);
    EXPECT_EQ(reports.Sum(TaskTarget::DailyQuestInRow), 4);
}

TEST_F(DailyTest, DoublingPaysTwiceBeforeAClaimOrOnceMoreAfterIt) {
    EXPECT_EQ(Claim(2), std::pair(20, 0)); // doubled claim: twice the day's coins, once
    // A doubled claim uses up both the day and its doubling, so neither kind of claim pays again
    // on that day.
    EXPECT_EQ(Claim(2), std::pair(0, 0));
    EXPECT_EQ(Claim(1), std::pair(0, 0));
    NextDays(1);
    EXPECT_EQ(Claim(1), std::pair(0, 2));
    // The 2 keys of the claim and the 2 of the later doubling add up to what a doubled claim would
    // have paid at once.
    EXPECT_EQ(Claim(2), std::pair(0, 2)); // the day just claimed, once more
    EXPECT_EQ(Claim(2), std::pair(0, 0));
    // A multiple of 3 pays nothing on a day that has been claimed and doubled.
    EXPECT_EQ(Claim(3), std::pair(0, 0));
    // Paid at the claim: saved and read back, nothing is owed or paid again.
    profile().Save();
    // Dropping the instance makes the next access read the saved profile. Without it the check
    // would only see what is still in memory.
    PlayerInfo::ResetInstance();
    EXPECT_EQ(Claim(1), std::pair(0, 0));
    // Two days were claimed. The doublings do not count as days.
    EXPECT_EQ(profile().dailyLandingInRow(), 2);
}

TEST_F(RewardsTest, AFreeRewardPaysTheAmountGivenAsItIsDescribed) {
    FreeRewardManager& free = FreeRewardManager::Instance();
    // A reference to the manager's own data, so the loop below sees each change without asking for
    // it again.
    const FreeRewardPopupData& popup = free.GetRewardPopupData();
    struct Case {
        RewardType type;
        int amount;
        std::function<int()> read;
        int gain;
    };
    PlayerInfo& p = profile();
    // Doubling pays the coins of the run, so the run needs some. The base fixture does not reset
    // GameStats, so the number is set here.
    GameStats::Instance().SetCoins(33);
    const Case cases[] = {
        {RewardType::keys, 5, [&] { return p.amountOfKeys(); }, 5},
        {RewardType::headstart2000, 2, [&] { return p.GetUpgradeAmount(PropType::headstart2000); }, 2},
        {RewardType::leeSymbol, 4, [&] { return p.GetCollectedSymbols("BananaMonkey"); }, 4},
        {RewardType::turtlefokSymbol, 6, [&] { return p.GetCollectedSymbols("Girl"); }, 6},
        {RewardType::doublecoins, 0, [&] { return p.amountOfCoins(); }, 33}, // the run's coins
        {RewardType::coins, 12, [&] { return p.amountOfCoins(); }, 12},
        {RewardType::notset, 9, [&] { return p.amountOfCoins(); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.type));
        const int before = c.read();
        int called = 0;
        // The gain is checked before the popup's callback is run, so the payment must happen in
        // this call and not when the popup is answered.
        free.SetFreeRewardType(c.type, c.amount, [&] { ++called; });
        EXPECT_EQ(c.read() - before, c.gain);
        EXPECT_EQ(popup.rewardType, c.type);
        // Neighbouring rows use different amounts, so a number left from the row before would
        // show. Doubling is given 0 and must show the 33 coins of the run, and notset shows its 9
        // although it pays nothing.
        EXPECT_EQ(popup.num, c.type == RewardType::doublecoins ? 33 : c.amount) << "never the previous amount";
        EXPECT_FALSE(popup.payReward);
        ASSERT_TRUE(popup.getCallback);
        popup.getCallback();
        EXPECT_EQ(called, 1);
    }
    free.SetFreeViewReward(RewardType::viewkeys, {});
    // No amount is passed here. The number shown comes from the manager's own setting.
    EXPECT_EQ(popup.num, free.freeViewGemReward);
}

TEST_F(RewardsTest, TheQueueKeepsEachRewardOnceWithTheNewHighScoreLast) {
    Problems problems;
    CelebrationReward unset;
    // A default-constructed reward has no origin or type yet. It is logged and left out of the
    // queue.
    RewardManager::AddRewardToUnlock(unset);
    EXPECT_TRUE(problems.Mentions("You can't add a not set reward"));
    EXPECT_EQ(RewardManager::rewardsToUnlockCount(), 0);

    CelebrationReward high;
    high.CelebrationRewardOrigin = CelebrationRewardOrigin::NewHighScore;
    high.rewardType = CelebrationRewardType::highscore;
    high.score = 900;
    CelebrationReward girl;
    girl.CelebrationRewardOrigin = CelebrationRewardOrigin::CharacterUnlock;
    girl.rewardType = CelebrationRewardType::character;
    girl.characterType = "Girl";
    // The high score is added first on purpose: it still has to end up behind the character.
    RewardManager::AddRewardToUnlock(high);
    RewardManager::AddRewardToUnlock(girl);
    RewardManager::AddRewardToUnlock(girl); // the same reward again
    // Adding a reward writes an id into the caller's own object, so the second add carried the id
    // given by the first.
    EXPECT_GT(girl.Uid, 0);
    ASSERT_EQ(RewardManager::rewardsToUnlockCount(), 2);
    EXPECT_EQ(profile().pendingRewards()[0].characterType, "Girl");
    EXPECT_EQ(profile().pendingRewards()[1].CelebrationRewardOrigin, CelebrationRewardOrigin::NewHighScore);
    // A newer high score takes the old one's place.
    CelebrationReward higher = high;
    // The copy took over the id of the first high score. Setting it to 0 makes it count as a new
    // reward.
    higher.Uid = 0;
    higher.score = 1200;
    RewardManager::AddRewardToUnlock(higher);
    // Still two: the new score has replaced the old one and was not queued beside it.
    ASSERT_EQ(RewardManager::rewardsToUnlockCount(), 2);
    EXPECT_EQ(profile().pendingRewards()[1].score, 1200);
    EXPECT_FALSE(profile().IsDirty()) << "queued rewards are saved";
    // The popup shows the reward added last, or the whole queue when asked to.
    EXPECT_EQ(RewardManager::GetRewardsToUnlockForCelebration().size(), 1u);
    RewardManager::canShowMultipleQueuedCelebrations = true;
    EXPECT_EQ(RewardManager::GetRewardsToUnlockForCelebration().size(), 2u);
    // The flag is static and the fixture does not restore it, so leaving it on would change later
    // tests.
    RewardManager::canShowMultipleQueuedCelebrations = false;
    // Saved in its text form and read back.
    const std::string text = PlayerInfo::GetStringFromRewards(profile().pendingRewards());
    // Compares the text forms, so whatever the first writing put down must survive being read and
    // written again.
    EXPECT_EQ(PlayerInfo::GetStringFromRewards(PlayerInfo::GetRewardsFromString(text)), text);
    // The paid reward is taken out and the high score stays queued.
    RewardManager::RewardPayedOut(girl);
    EXPECT_EQ(RewardManager::rewardsToUnlockCount(), 1);
}

} // namespace

namespace {

using namespace progtest;

TEST_F(RewardsTest, TheUpdateCycleOffersTheRewardAtTheIndexAndTheOneAfterIt) {
    UpdateRewardManager cycle;
    const UpdateReward *one = nullptr, *two = nullptr;
    // An empty table gives -1, so there is nothing to divide the index by and nothing to offer.
    EXPECT_EQ(cycle.GetUpdateRewardInfo(one, two), -1);
    cycle.updateRewards = {{UpdateRewardType::Coins, 100, "", ""},
                           {UpdateRewardType::Keys, 2, "", ""},
                           {UpdateRewardType::TurtlefokToken, 5, "", ""}};
    // The index may be larger than the table. With three rewards 5 wraps to 2, the last one, and
    // the reward after it wraps to 0. A result of 0 means that both were found.
    profile().SetUpdateRewardIndex(5);
    EXPECT_EQ(cycle.GetUpdateRewardInfo(one, two), 0);
    // The results point into the cycle's own list, so they hold only as long as that list is not
    // changed.
    EXPECT_EQ(one, &cycle.updateRewards[2]);
    EXPECT_EQ(two, &cycle.updateRewards[0]);
    Reports reports;
    // The second argument multiplies the reward: 100 coins x 3 give 300, and 5 tokens x 2 give
    // Girl 10. A null reward is skipped and pays nothing.
    UpdateRewardManager::GetReward(two, 3);
    UpdateRewardManager::GetReward(one, 2);
    UpdateRewardManager::GetReward(nullptr, 2);
    EXPECT_EQ(profile().amountOfCoins(), 300);
    EXPECT_EQ(reports.Sum(TaskTarget::EarnCoin), 300);
    EXPECT_EQ(profile().GetCollectedSymbols("Girl"), 10);
}

TEST_F(RewardsTest, MissingTablesGiveDefaultsInMemoryAndWriteNothing) {
    const std::string empty = dir + "/assets";
    // The directory exists but is empty, so what fails is finding each table and not finding the
    // root. It lies inside the test's own directory and is removed with it.
    std::filesystem::create_directories(empty);
    engine::Resources::SetRoot(empty);
    Problems problems;
    ChestsData::LoadFile();
    EXPECT_FALSE(LevelExpManager::LoadFile());
    // The root is static and the base fixture does not restore it. It is put back before the first
    // check, so a failing ASSERT cannot leave it changed for later tests.
    engine::Resources::SetRoot("");
    EXPECT_TRUE(problems.Mentions("The chest file is not exist at /chest."));
    EXPECT_TRUE(problems.Mentions("The chestTemplate file is not exist at /chestTemplate."));
    EXPECT_TRUE(problems.Mentions("The chest file is not exist at /prizeEntryTemplate."));
    EXPECT_TRUE(problems.Mentions("default bands"));
    // An ASSERT, because the next line uses the pointer. A chest type without an entry gives null,
    // as the None check shows.
    ASSERT_NE(ChestsData::GetChest(ChestType::Game), nullptr);
    EXPECT_EQ(ChestsData::GetChest(ChestType::Game)->PrizeEntryses.size(), 3u);
    EXPECT_EQ(ChestsData::GetChest(ChestType::None), nullptr);
    // The built-in table has two level bands, in place of the file that could not be read.
    EXPECT_EQ(LevelExpManager::levelExpDatas.size(), 2u);
    EXPECT_TRUE(std::filesystem::is_empty(empty)) << "the game never writes its tables";
    EXPECT_TRUE(std::filesystem::is_empty(dir + "/assets"));
}

} // namespace
