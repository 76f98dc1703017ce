// Persistent cool-down timers in the preference store.

#include "foundation/TimeCoolDown.h"

#include "engine/Clock.h"
#include "engine/Files.h"
#include "engine/Log.h"
#include "engine/Preferences.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

// Builds a UTC time with zero milliseconds, to match the clock the timers are compared with.
engine::DateTime utc(int y, int mo, int d, int h, int mi, int s) {
    return engine::DateTime(y, mo, d, h, mi, s, 0, engine::DateTimeKind::Utc);
}

// Keeps the preference store in a temporary directory and pins the clock, so time moves only when
// a test moves it and the expected texts can be exact.
class TimeCoolDownTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/cooldown_test_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        engine::Files::SetUserDataPath(dir);
        engine::Preferences::Reset();
        engine::Clock::SetFixedUtc(utc(2024, 5, 6, 10, 0, 0));
    }
    void TearDown() override {
        engine::Clock::Reset();
        engine::Preferences::Reset();
        engine::Files::SetUserDataPath("");
        std::filesystem::remove_all(dir);
    }
    std::string dir;
};

} // namespace

// Follows one timer from creation through its run and a reload to its end, moving the clock by
// hand.
TEST_F(TimeCoolDownTest, ACoolDownCountsDownAndSurvivesARestart) {
    TimeCoolDown chest("FreeChestCoolingDown", 10800);
    EXPECT_FALSE(engine::Preferences::HasKey("FreeChestCoolingDown"));
    // A new timer ends at the moment it is made, and a timer is over only strictly after its end.
    // The one millisecond gets past that.
    engine::Clock::Advance(engine::TimeSpan::FromMilliseconds(1));
    EXPECT_TRUE(chest.IsCoolingDownOver()) << "a new timer is over at once";

    engine::Clock::SetFixedUtc(utc(2024, 5, 6, 10, 0, 0));
    // Starting the timer stores its end: 10:00:00 plus 10800 seconds is 13:00:00, written month
    // first.
    chest.SetFreeTime();
    EXPECT_EQ(engine::Preferences::GetString("FreeChestCoolingDown"), "05/06/2024 13:00:00");
    engine::Clock::Advance(engine::TimeSpan(0, 0, 1));
    EXPECT_EQ(chest.GetCoolingDownTime3(), "02:59:59");
    // The shorter form drops the hours, so 2:59:59 left reads 59:59.
    EXPECT_EQ(chest.GetCoolingDownTime2(), "59:59");
    EXPECT_FALSE(chest.IsCoolingDownOver());

    // The stored end time is read back by a new timer of the same key.
    TimeCoolDown again("FreeChestCoolingDown", 10800);
    EXPECT_EQ(again.NextFreeDTime, utc(2024, 5, 6, 13, 0, 0));
    // Over only once the end has passed: at the end itself it still runs.
    engine::Clock::SetFixedUtc(utc(2024, 5, 6, 13, 0, 0));
    EXPECT_FALSE(again.IsCoolingDownOver());
    engine::Clock::SetFixedUtc(utc(2024, 5, 6, 13, 0, 1));
    EXPECT_TRUE(again.IsCoolingDownOver());
    // The remaining time is not held at zero; one second past the end shows as a negative seconds
    // part.
    EXPECT_EQ(again.GetCoolingDownTime3(), "00:00:-01");

    again.ForceCoolingDownOver();
    EXPECT_TRUE(again.IsCoolingDownOver());
}

// Tries an empty text, a word, a date in another order and one with month 13.
TEST_F(TimeCoolDownTest, AnUnreadableStoredTimeCountsAsNothingStored) {
    for (const char* stored : {"", "tomorrow", "2024-05-06 13:00:00", "13/45/2024 10:00:00"}) {
        engine::Preferences::SetString("GetNextTaskCoolingDown", stored);
        TimeCoolDown task("GetNextTaskCoolingDown", 14400);
        // The end falls back to the current time, so a broken entry does not block the player.
        EXPECT_EQ(task.NextFreeDTime, engine::Clock::UtcNow()) << stored;
        // The text form still returns the stored string as it is. Only without a stored key, as
        // below, does it give the timer's formatted time.
        EXPECT_EQ(task.NextFreeTimeStr(), stored);
    }
    engine::Preferences::DeleteKey("GetNextTaskCoolingDown");
    TimeCoolDown task("GetNextTaskCoolingDown", 14400);
    EXPECT_EQ(task.NextFreeTimeStr(), "05/06/2024 10:00:00");
}
