// The profile's daily sign-in, online time, lottery and game-over offer counters.

#include "ProfileFixture.h"

using namespace profiletest;
using engine::Clock;
using engine::TimeSpan;

namespace {

// Moves the profile through days, hours and seconds on a controllable clock and checks which
// counters survive, reset or refuse. A test puts state in place with setters, shifts the clock,
// calls the profile, then reads back its counters, the reward popup or the mission progress. The
// fixture fills the award table with seven amounts from 10 to 70 coins and places two mission
// entries at combined indices 3 and 4, so a payout shows up in popup().num and its report in
// dailyQuests() and dailyInRow(). The popup data outlives a single call, so num is zeroed before a
// call whose effect must be told apart from the previous one.
DailyLandingAward coins(int amount) {
    DailyLandingAward a;
    a.type = DailyLandingAward::DailyLandingRewardType::Coins;
    a.Amount = amount;
    return a;
}

class PlayerInfoCountersTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        // The mission entries that the sign-in reports to: daily quests and the daily streak.
        std::vector<MissionTask> tasks(3);
        // The three default entries occupy indices 0 to 2, the range of the regular missions, so
        // the two pushed below land at 3 and 4. Both vectors must grow in step, because a task and
        // its template are paired by position.
        std::vector<TaskTemplate> templates(3);
        // The goal of 1000 lies far above the counts reached in these tests, so the progress is
        // read as a plain count.
        tasks.push_back(MissionTask(TaskType::Jump, 1000));
        templates.push_back(TaskTemplate{.taskTarget = TaskTarget::DailyQuests});
        tasks.push_back(MissionTask(TaskType::Jump, 1000));
        templates.push_back(TaskTemplate{.taskTarget = TaskTarget::DailyQuestInRow});
        TasksManager::Instance().SetCombinedEntries(tasks, templates);
        // The entries are appended, so the expected amounts rely on the table being empty here.
        // Index i is then worth (i + 1) * 10 coins.
        for (int day = 1; day <= 7; ++day)
            DailyLandingAwards::awards.push_back(coins(day * 10));
    }
    // Returns a reference to the shared popup data, which lets a test write num = 0 and see
    // whether the next call overwrites it.
    FreeRewardPopupData& popup() { return FreeRewardManager::Instance().GetRewardPopupData(); }
    int dailyQuests() { return profile().GetCurrentTaskProgress(3); }
    int dailyInRow() { return profile().GetCurrentTaskProgress(4); }
};

// ---- Daily sign-in ----

TEST_F(PlayerInfoCountersTest, PlainThenDoubledPaysTheSameAwardTwiceAndReportsOnce) {
    PlayerInfo& p = profile();
    // The streak position is a zero-based index into the table: position 2 pays the third award,
    // 30 coins, and then moves to 3.
    p.SetDailyLandingInRow(2);
    p.ReceiveDailyLandingPayout(1, nullptr);
    EXPECT_EQ(popup().rewardType, RewardType::dailycoins);
    EXPECT_EQ(popup().num, 30);
    EXPECT_EQ(p.dailyLandingInRow(), 3);
    EXPECT_EQ(p.dailyLandingLastPayoutDayOfYear(), Clock::Now().DayOfYear());
    // The two queries tell whether a payout is still open. The plain one closes its own flag and
    // leaves the doubled one available.
    EXPECT_FALSE(p.DailyLandingPayOut());
    EXPECT_TRUE(p.DailyLandingDoublePayOut());

    popup().num = 0;
    // The position has already moved to 3, so the doubled payout after a plain one has to look one
    // entry back, at index 2, to find the same 30 coins.
    p.ReceiveDailyLandingPayout(2, nullptr);
    EXPECT_EQ(popup().num, 30); // the award just paid, not doubled
    EXPECT_FALSE(p.DailyLandingDoublePayOut());
    // Two payouts on one day count as one sign-in, so both mission entries stand at 1 and not at
    // 2.
    EXPECT_EQ(dailyQuests(), 1);
    EXPECT_EQ(dailyInRow(), 1);

    popup().num = 0;
    p.ReceiveDailyLandingPayout(1, nullptr);
    p.ReceiveDailyLandingPayout(2, nullptr);
    EXPECT_EQ(popup().num, 0); // both refused
    EXPECT_EQ(p.dailyLandingInRow(), 3);
}

TEST_F(PlayerInfoCountersTest, DoubledFirstPaysTwiceTheAmountAndRefusesThePlainOne) {
    PlayerInfo& p = profile();
    bool calledBack = false;
    // With nothing paid yet, the doubled payout uses the current position itself: index 0 is worth
    // 10, so 2 * 10 = 20.
    p.ReceiveDailyLandingPayout(2, [&] { calledBack = true; });
    EXPECT_EQ(popup().num, 20);
    // The callback handed to the payout is reached through the popup data, so the test invokes it
    // from there.
    popup().getCallback();
    EXPECT_TRUE(calledBack);
    // Taking the doubled award first closes both flags; otherwise the plain call below would pay
    // the same day again.
    EXPECT_FALSE(p.DailyLandingPayOut());
    EXPECT_FALSE(p.DailyLandingDoublePayOut());
    EXPECT_EQ(p.dailyLandingInRow(), 1);
    popup().num = 0;
    p.ReceiveDailyLandingPayout(1, nullptr);
    EXPECT_EQ(popup().num, 0);
    EXPECT_EQ(dailyQuests(), 1);
    p.ReceiveDailyLandingPayout(3, nullptr); // no such multiple
    EXPECT_EQ(dailyQuests(), 1);
}

TEST_F(PlayerInfoCountersTest, TheStreakWrapsAndANewDayClearsTheFlags) {
    PlayerInfo& p = profile();
    // Position 6 is the last of seven: it pays 70, and the next position is (6 + 1) % 7 = 0.
    p.SetDailyLandingInRow(6);
    p.ReceiveDailyLandingPayout(1, nullptr);
    EXPECT_EQ(popup().num, 70);
    EXPECT_EQ(p.dailyLandingInRow(), 0);

    bool isToday = false;
    EXPECT_EQ(p.GetDailyLandingDaysInRow(isToday), 0);
    EXPECT_TRUE(isToday);
    Clock::Advance(TimeSpan::FromDays(1));
    // Saving clears the dirty flag, so the IsDirty() check below can only be met by the streak
    // query, which reopens the payouts when it finds a new day.
    p.Save();
    EXPECT_EQ(p.GetDailyLandingDaysInRow(isToday), 0);
    EXPECT_FALSE(isToday);
    EXPECT_TRUE(p.DailyLandingPayOut());
    EXPECT_TRUE(p.IsDirty());
    p.ReceiveDailyLandingPayout(2, nullptr); // a new day: day 1 doubled
    EXPECT_EQ(popup().num, 20);
    // The doubled award of a streak position just wrapped is the last one of the table.
    p.InitDailyLanding();
    p.SetDailyLandingInRow(0);
    // The paid flag decides which entry the doubled payout takes. With it set, the entry before
    // position 0 is used, which wraps to index 6 and 70 coins; with it clear, as in the call
    // above, position 0 gave 2 * 10.
    p.SetDailyLandingPayedOut(true);
    p.ReceiveDailyLandingPayout(2, nullptr);
    EXPECT_EQ(popup().num, 70);
}

TEST_F(PlayerInfoCountersTest, AnEmptyOrShorterTableIsSafe) {
    PlayerInfo& p = profile();
    DailyLandingAwards::awards.clear();
    // The watch is created before the payouts so that it can pick up the warning they log.
    LogWatch log;
    p.ReceiveDailyLandingPayout(1, nullptr);
    p.ReceiveDailyLandingPayout(2, nullptr);
    // An empty table uses nothing up: the plain payout stays open and no sign-in is reported to
    // the missions.
    EXPECT_TRUE(p.DailyLandingPayOut());
    EXPECT_EQ(dailyQuests(), 0);
    EXPECT_TRUE(log.sawWarning("daily sign-in table is empty"));

    // A streak position saved with a longer table.
    DailyLandingAwards::awards = {coins(1), coins(2), coins(3)};
    // Position 7 is outside a table of three and is brought into range by 7 % 3 = 1. That entry
    // pays 2 coins and the position becomes 2, from which the doubled payout looks back to index 1
    // again.
    p.SetDailyLandingInRow(7);
    p.ReceiveDailyLandingPayout(1, nullptr);
    EXPECT_EQ(popup().num, 2);
    EXPECT_EQ(p.dailyLandingInRow(), 2);
    p.ReceiveDailyLandingPayout(2, nullptr);
    EXPECT_EQ(popup().num, 2);
}

TEST_F(PlayerInfoCountersTest, TheStreakFollowsTheLocalDayNearMidnight) {
    // 23:30 UTC on 7 March is 01:30 on 8 March two hours east of UTC.
    Clock::SetLocalOffsetOverride(TimeSpan(2, 0, 0));
    Clock::SetFixedUtc(utc(2024, 3, 7, 23, 30, 0));
    PlayerInfo& p = profile();
    p.ReceiveDailyLandingPayout(1, nullptr);
    // 2024 is a leap year, so 8 March is day 31 + 29 + 8 = 68.
    EXPECT_EQ(p.dailyLandingLastPayoutDayOfYear(), 68); // 8 March, not 7 March (67)
    // 00:30 UTC on 8 March is the same local day: no new reward.
    Clock::SetFixedUtc(utc(2024, 3, 8, 0, 30, 0));
    bool isToday = false;
    p.GetDailyLandingDaysInRow(isToday);
    EXPECT_TRUE(isToday);
    EXPECT_FALSE(p.DailyLandingPayOut());
    // 22:00 UTC on 8 March is already 9 March locally.
    Clock::SetFixedUtc(utc(2024, 3, 8, 22, 0, 0));
    p.GetDailyLandingDaysInRow(isToday);
    EXPECT_FALSE(isToday);
    EXPECT_TRUE(p.DailyLandingPayOut());

    // The other day tests use the UTC date: 23:50 and 00:10 UTC are a day apart whatever the zone.
    Clock::SetFixedUtc(utc(2024, 3, 8, 23, 50, 0));
    // The stored date is set to the current one first, so that the two views are taken from this
    // day's count and the check below does not see a date change.
    p.SetLastLotteryFreeViewDateTime(Clock::UtcNow());
    p.UseLotteryWatchView();
    p.UseLotteryWatchView();
    EXPECT_FALSE(p.CheckIfLotteryCanWatchFreeView());
    Clock::SetFixedUtc(utc(2024, 3, 9, 0, 10, 0));
    // Twenty minutes later the UTC date is new, and the check itself restores the count to 2.
    EXPECT_TRUE(p.CheckIfLotteryCanWatchFreeView());
    EXPECT_EQ(p.lotteryWatchViewRemainCount(), 2);
}

TEST_F(PlayerInfoCountersTest, TheDailyQuestStreakIsClearedOnlyAtTheStartOfAStreak) {
    PlayerInfo& p = profile();
    // Gives the streak entry a progress of 3, so that keeping it at position 2 and clearing it at
    // position 0 can be told apart.
    TasksManager::Instance().PlayerDidThis(TaskTarget::DailyQuestInRow, 3, -1);
    p.SetDailyLandingInRow(2);
    p.CheckIfWeShouldRemoveProgressForDailyQuestInRow();
    EXPECT_EQ(dailyInRow(), 3);
    p.SetDailyLandingInRow(0);
    p.CheckIfWeShouldRemoveProgressForDailyQuestInRow();
    EXPECT_EQ(dailyInRow(), 0);
}

// ---- Online time ----

TEST_F(PlayerInfoCountersTest, OnlineSecondsKeepTheFractionAndResetOnANewDay) {
    PlayerInfo& p = profile();
    Clock::Advance(TimeSpan::FromMilliseconds(1500));
    // Of the 1.5 s passed, one whole second is counted and 0.5 s is kept for later calls. Adding
    // 0.4 s gives 0.9 s, and the last 0.1 s completes the second one. Dropping the rest at a call
    // would lose time whenever the method is polled often.
    EXPECT_EQ(p.GetOnlineTime(), 1);
    Clock::Advance(TimeSpan::FromMilliseconds(400));
    EXPECT_EQ(p.GetOnlineTime(), 1); // 0.9 s gathered: nothing yet
    Clock::Advance(TimeSpan::FromMilliseconds(100));
    EXPECT_EQ(p.GetOnlineTime(), 2);

    p.SetOnlineZonePayedOut(1, true);
    p.SetOnlineZonePayedOut(4, true); // outside: nothing
    EXPECT_TRUE(p.GetOnlineZonePayedOut(1));
    EXPECT_FALSE(p.GetOnlineZonePayedOut(-1));
    p.CheckOnlineNewDayOpen(); // same day: time while closed is not counted, the total stays
    EXPECT_EQ(p.onlineTotalSeconds(), 2);
    // On a new day the total, the paid zones and the start time of the day are all renewed by the
    // same check.
    Clock::Advance(TimeSpan::FromDays(1));
    p.CheckOnlineNewDayOpen();
    EXPECT_EQ(p.onlineTotalSeconds(), 0);
    EXPECT_FALSE(p.GetOnlineZonePayedOut(1));
    EXPECT_EQ(p.openAppInNewDayStartDateTime(), Clock::UtcNow());
}

// ---- Lottery ----

TEST_F(PlayerInfoCountersTest, FreeLotterySpins) {
    PlayerInfo& p = profile();
    EXPECT_TRUE(p.CheckIfLotteryCanFree());
    p.UseLotteryFree();
    // Despite its name, this date holds the moment when the next free spin is due, four hours
    // ahead, and not the moment of the last spin.
    EXPECT_EQ(p.lastLotteryFreeDateTime(), Clock::UtcNow().AddHours(4));
    EXPECT_FALSE(p.CheckIfLotteryCanFree());
    // The wait is shown without its whole days.
    p.SetLastLotteryFreeDateTime(Clock::UtcNow().Add(TimeSpan(1, 2, 3, 4)));
    EXPECT_EQ(p.LotteryFreeTimeSpan(), "02:03:04");
    // The clock passes the due time by one second and also crosses a date, after which the spin is
    // free and the remaining count reads 1.
    Clock::Advance(TimeSpan(1, 2, 3, 5));
    EXPECT_TRUE(p.CheckIfLotteryCanFree());
    EXPECT_EQ(p.lotteryFreeRemainCount(), 1);
}

// ---- Game-over offers ----

TEST_F(PlayerInfoCountersTest, GameOverRetryOffer) {
    PlayerInfo& p = profile();
    Clock::Advance(TimeSpan::FromSeconds(1));
    EXPECT_TRUE(p.CheckGameoverUITry());
    // Showing the offer takes one of the day's three and starts a wait, so the check right after
    // it fails although two are left.
    p.ShowGameoverUITry();
    EXPECT_EQ(p.gameoverUITryCount(), 2);
    EXPECT_FALSE(p.CheckGameoverUITry());
    Clock::Advance(TimeSpan::FromMinutes(5) + TimeSpan::FromSeconds(1));
    EXPECT_TRUE(p.CheckGameoverUITry());
    p.ShowGameoverUITry();
    Clock::Advance(TimeSpan::FromMinutes(6));
    p.ShowGameoverUITry();
    Clock::Advance(TimeSpan::FromMinutes(6));
    EXPECT_FALSE(p.CheckGameoverUITry()); // none left today
    // A new UTC date brings the count back to 3, and this happens inside the check, not at
    // midnight by itself.
    Clock::SetFixedUtc(utc(2024, 3, 8, 0, 0, 0));
    EXPECT_TRUE(p.CheckGameoverUITry());
    EXPECT_EQ(p.gameoverUITryCount(), 3);
}

TEST_F(PlayerInfoCountersTest, DoubleCoinOfferRate) {
    struct Case {
        int cycles, declined, coins, rate;
    };
    // Below 500 coins the rate rises with the declined offers: 2, 3, then 5. The rows sit on the
    // coin limits: two declines give 5 at 499 and 3 at 500; three give 10 at 500, 5 at 1500 and 3
    // at 1501. Two finished cycles bring the rate back to 2 even after three declines, while one
    // cycle leaves it at 10.
    const Case cases[] = {{0, 0, 100, 2}, {0, 1, 100, 3},  {0, 2, 499, 5},  {0, 2, 500, 3}, {0, 3, 500, 10},
                          {0, 4, 501, 5}, {0, 3, 1500, 5}, {0, 3, 1501, 3}, {2, 3, 500, 2}, {1, 3, 500, 10}};
    PlayerInfo& p = profile();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.cycles << " cycles, " << c.declined << " declined, " << c.coins);
        // The date must be the current day, or the rate check would treat the row as a new day and
        // clear the counters set next.
        p.SetLastGameOverDoubleCoinViewDate(Clock::UtcNow());
        p.SetGameOverDoubleCoinViewCycleCount(c.cycles);
        p.SetDonotClickGameOverDoubleCoinViewCount(c.declined);
        EXPECT_EQ(p.CheckGameOverDoubleCoinViewRate(c.coins), c.rate);
    }
    // A new day starts the counters again.
    p.SetDonotClickGameOverDoubleCoinViewCount(3);
    Clock::Advance(TimeSpan::FromDays(1));
    EXPECT_EQ(p.CheckGameOverDoubleCoinViewRate(100), 2);
    EXPECT_EQ(p.donotClickGameOverDoubleCoinViewCount(), 0);
    p.DonotClickDoubleCoinView();
    p.DonotClickDoubleCoinView();
    EXPECT_EQ(p.CheckGameOverDoubleCoinViewRate(100), 5);
    p.ResetGameOverDoubleCoinViewRate();
    EXPECT_EQ(p.donotClickGameOverDoubleCoinViewCount(), 0);
    // The last table row left the cycle count at 1. The day change cleared it, so the one reset
    // above makes it 1 again and not 2.
    EXPECT_EQ(p.gameOverDoubleCoinViewCycleCount(), 1);
}

TEST_F(PlayerInfoCountersTest, DoubleCoinShowCountsShiftByDays) {
    struct Case {
        // days is the age of the stored date, and a negative value puts it in the future. The
        // other three are the counts expected after the check.
        int days, oneDay, twoDay, lastDay;
    };
    // Counts before: two days ago 1, yesterday 2, today 3.
    const Case cases[] = {{0, 1, 2, 3}, {1, 1, 2, 3}, {2, 2, 3, 0}, {3, 2, 0, 0}, {4, 0, 0, 0}, {-1, 1, 2, 3}};
    PlayerInfo& p = profile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.days);
        // The check rewrites the counts and the date, so each row has to set them afresh.
        p.SetGameOverDoubleCoinsShowCountOneDay(1);
        p.SetGameOverDoubleCoinsShowCountTwoDay(2);
        p.SetGameOverDoubleCoinsShowCountLastDay(3);
        // The stored time is 23:00 on the day in question, so the span is measured between
        // calendar dates and not in full 24-hour periods.
        p.SetLastGameOverDoubleCoinsDateTime(Clock::UtcNow().AddDays(-c.days).Date().AddHours(23));
        p.CheckGameOverDoubleCoinsSpanDays();
        EXPECT_EQ(p.gameOverDoubleCoinsShowCountOneDay(), c.oneDay);
        EXPECT_EQ(p.gameOverDoubleCoinsShowCountTwoDay(), c.twoDay);
        EXPECT_EQ(p.gameOverDoubleCoinsShowCountLastDay(), c.lastDay);
        EXPECT_EQ(p.lastGameOverDoubleCoinsDateTime(), Clock::UtcNow());
    }
    p.SetGameOverDoubleCoinsShowCountLastDay(4);
    // This shift does not look at the date: the counts 1, 2, 4 move one place to 2, 4, 0, and
    // their sum is 6.
    p.UpdateGameOverDoubleCoinsShowCount(); // the shift made at every launch
    EXPECT_EQ(p.gameOverDoubleCoinsShowCountOneDay(), 2);
    EXPECT_EQ(p.gameOverDoubleCoinsShowCountTwoDay(), 4);
    EXPECT_EQ(p.gameOverDoubleCoinsShowCountLastDay(), 0);
    EXPECT_EQ(p.LastThreeDaysGameOverDoubleCoinsCount(), 6);
}

TEST_F(PlayerInfoCountersTest, PlainPropertyRules) {
    PlayerInfo& p = profile();
    // Save() clears the dirty flag, so that what follows shows which setters mark the profile.
    p.Save();
    p.SetWatchVideoSuccessNum(p.WatchVideoSuccessNum()); // marks even when unchanged
    EXPECT_TRUE(p.IsDirty());
    p.Save();
    p.SetTutorialStep(p.tutorialStep());    // the same value changes nothing
    p.SetShouldShowDailyLandingPopup(true); // memory only, never dirty
    EXPECT_FALSE(p.IsDirty());
    // A level of 7 reads back as 3, the upper limit, and the profile is marked as changed.
    p.SetPlayerLevel(7);
    EXPECT_EQ(p.playerLevel(), 3);
    EXPECT_TRUE(p.IsDirty());
    // 23:59 three dates back still counts as 3 days, since the span compares dates and ignores the
    // time of day.
    p.SetUpdateDateTime(Clock::UtcNow().AddDays(-3).Date().AddHours(23).AddMinutes(59));
    EXPECT_EQ(p.UpdateSpanDays(), 3);
}

} // namespace
