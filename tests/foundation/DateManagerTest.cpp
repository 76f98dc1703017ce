// Week keys and the time left of a ranking week, and the real-time clock they use.

#include "foundation/DateManager.h"

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "foundation/RealTimeTracker.h"
#include "foundation/Strings.h"
#include "foundation/TimeLeft.h"
#include "widgets/UILabel.h"

#include <gtest/gtest.h>

#include <string>

namespace {

engine::DateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
    return engine::DateTime(y, mo, d, h, mi, s, 0, engine::DateTimeKind::Utc);
}

} // namespace

TEST(DateManagerTest, WeekKeysAsATable) {
    struct Case {
        engine::DateTime when;
        const char* key;
    };
    const Case cases[] = {
        {utc(2024, 4, 24, 10), "2213_202417"},
        {utc(2024, 12, 30), "2213_202501"}, // Monday of the last week: already next year's first
        {utc(2024, 12, 23), "2213_202452"},
        {utc(2024, 12, 29, 0, 0, 0), "2213_202452"}, // Sunday at midnight: two whole days left
        {utc(2024, 12, 29, 0, 0, 1), "2213_202501"}, // one second later the day difference truncates to 1
        {utc(2024, 1, 1), "2213_202401"},
        {utc(2023, 1, 1), "2213_202301"}, // a Sunday: week counted from Monday
        {utc(2023, 1, 2), "2213_202302"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateManager::CalcWeekRankString(c.when), c.key) << c.when.ToString();
    EXPECT_EQ(DateManager::CalcWeekRankString(int64_t{1713952800}), "2213_202417"); // 2024-04-24 10:00 UTC
}

TEST(DateManagerTest, WeekNumbersCountFromMondayOrSunday) {
    // 1 January 2023 is a Sunday.
    EXPECT_EQ(DateManager::CalcWeekOfYear(utc(2023, 1, 1), false), 1);
    EXPECT_EQ(DateManager::CalcWeekOfYear(utc(2023, 1, 1), true), 1);
    EXPECT_EQ(DateManager::CalcWeekOfYear(utc(2023, 1, 7), true), 1);
    EXPECT_EQ(DateManager::CalcWeekOfYear(utc(2023, 1, 7), false), 2);
}

TEST(DateManagerTest, TheTimeLeftRunsToTheNextMonday) {
    // Monday 6 May 2024, 10:00.
    EXPECT_EQ(DateManager::CalcRemainTimeToWeekend(utc(2024, 5, 6, 10), false), engine::TimeSpan(6, 14, 0, 0));
    EXPECT_EQ(DateManager::CalcRemainTimeToWeekend(utc(2024, 5, 6, 10), true), engine::TimeSpan(5, 14, 0, 0));

    engine::Log::SetConsole(false);
    Strings::Reset();
    Strings::SetLanguage("english");
    const std::string left = Strings::Get(LanguageKey::UI_SCREEN_RANK_LEFT);
    EXPECT_EQ(
        DateManager::RemainTimeToString(DateManager::CalcRemainTimeToWeekend(utc(2024, 5, 12, 23, 59, 30), false)),
        "0:00:30 " + left);
    EXPECT_EQ(DateManager::RemainTimeToString(engine::TimeSpan(1, 6, 5, 9)), "30:05:09 " + left);
    EXPECT_EQ(DateManager::RemainTimeToString(engine::TimeSpan(0, 0, -1)), "");

    // From a server stamp taken at a real time: the time since then is counted off.
    engine::Engine eng;
    const float taken = RealTimeTracker::time();
    const int64_t stamp = utc(2024, 5, 12, 23, 59, 0).ToUnixSeconds();
    eng.Run(60);
    EXPECT_EQ(DateManager::TopRunRemainTimeToString(stamp, taken), "0:00:59 " + left);
    Strings::Reset();
    engine::Log::SetConsole(true);
}

TEST(RealTimeTrackerTest, TheRealDeltaNeverExceedsOneSecond) {
    engine::Engine eng;
    eng.Step();
    RealTimeTracker::deltaTime(); // made on first use
    eng.Run(2);
    EXPECT_NEAR(RealTimeTracker::deltaTime(), 1.0f / 60.0f, 1e-4f);
    // A long stall (an application pause of minutes) comes back as one second at most.
    engine::Time::Advance(300);
    eng.Step();
    EXPECT_LE(RealTimeTracker::deltaTime(), 1.0f);
    EXPECT_NEAR(RealTimeTracker::time(), engine::Time::realtimeSinceStartup(), 1e-3f);
}

TEST(TimeLeftTest, ShowsTheTimeLeftOfTheWeekAndRefreshesOnceASecond) {
    engine::Log::SetConsole(false);
    Strings::Reset();
    Strings::SetLanguage("english");
    engine::Clock::SetFixedUtc(utc(2024, 5, 12, 23, 0, 0)); // Sunday, an hour before the week ends
    engine::Engine eng;
    engine::GameObject* go = engine::GameObject::Create("TimeLeft");
    go->SetActive(false);
    auto* front = engine::GameObject::Create("Front", go->transform())->AddComponent<widgets::UILabel>();
    auto* time = engine::GameObject::Create("Time", go->transform())->AddComponent<widgets::UILabel>();
    auto* left = go->AddComponent<TimeLeft>();
    left->frontLbl = front;
    left->timeLbl = time;
    go->SetActive(true);
    const std::string caption = Strings::Get(LanguageKey::UI_SCREEN_RANK_LEFT);
    EXPECT_EQ(front->text(), Strings::Get(LanguageKey::UI_SCREEN_RANK_TIME));
    EXPECT_EQ(time->text(), "1:00:00 " + caption);
    // The server time is the device's clock.
    engine::Clock::Advance(engine::TimeSpan(0, 0, 3));
    eng.Run(30);
    EXPECT_EQ(time->text(), "1:00:00 " + caption) << "refreshed once a second";
    eng.Run(40);
    EXPECT_EQ(time->text().rfind("0:59:57", 0), 0u) << time->text() << ": a second and a frame later";
    engine::Clock::Reset();
    Strings::Reset();
    engine::Log::SetConsole(true);
}
