/*
 * Checks the engine's calendar arithmetic, its reading and writing of dates as text, and the clock
 * that supplies the current time. Most tests work on DateTime and TimeSpan values alone, which are
 * counts of ticks, 10,000 to the millisecond; where the kind (UTC or local) matters it gets a
 * check of its own. The last test pins the clock to a chosen UTC time and local offset and follows
 * a moment from UTC to local time and back. That pinned state is static, so the fixture resets the
 * clock after each test.
 */
#include "engine/Clock.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

using engine::Clock;
using engine::DateTime;
using engine::DateTimeKind;
using engine::TimeSpan;

namespace {

class ClockTest : public ::testing::Test {
protected:
    // Runs even when an ASSERT ends a test early, so a pinned time or offset never reaches the
    // next test.
    void TearDown() override { Clock::Reset(); }
};

DateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return DateTime(y, mo, d, h, mi, s, ms, DateTimeKind::Utc);
}

TEST_F(ClockTest, CalendarFieldsOfKnownDates) {
    struct Case {
        int y, m, d, dayOfWeek, dayOfYear;
    };
    // Weekdays count from Sunday as 0. The dates surround the leap year rule: 1900 and 2100 have
    // no 29 February, so 1 March is day 60; 2024 has one, so 1 March is day 61; 2000 is a leap
    // year too and ends on day 366.
    const Case cases[] = {
        {1, 1, 1, 1, 1},        {1900, 3, 1, 4, 60},  {1970, 1, 1, 4, 1},  {2000, 2, 29, 2, 60}, {2000, 12, 31, 0, 366},
        {2023, 12, 31, 0, 365}, {2024, 2, 29, 4, 60}, {2024, 3, 1, 5, 61}, {2100, 3, 1, 1, 60},  {9999, 12, 31, 5, 365},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.y << "-" << c.m << "-" << c.d);
        DateTime t(c.y, c.m, c.d, 13, 45, 30, 250);
        EXPECT_EQ(t.Year(), c.y);
        EXPECT_EQ(t.Month(), c.m);
        EXPECT_EQ(t.Day(), c.d);
        EXPECT_EQ(t.Hour(), 13);
        EXPECT_EQ(t.Minute(), 45);
        EXPECT_EQ(t.Second(), 30);
        EXPECT_EQ(t.Millisecond(), 250);
        EXPECT_EQ(t.DayOfWeek(), c.dayOfWeek);
        EXPECT_EQ(t.DayOfYear(), c.dayOfYear);
        EXPECT_EQ(t.Date(), DateTime(c.y, c.m, c.d));
    }
    EXPECT_EQ(DateTime(1970, 1, 1).ticks, DateTime::UnixEpochTicks);
    // A millisecond has 10,000 ticks, so 9,999 more after .999 give the very last tick of the year
    // 9999.
    EXPECT_EQ(DateTime(9999, 12, 31, 23, 59, 59, 999).AddTicks(9999), DateTime::MaxValue());
}

TEST_F(ClockTest, EveryDayRoundTripsThroughItsFields) {
    // The range holds the days of the years 1 to 9999, sampled every 997 days. The last one tried
    // is day 3,652,011, so adding a day below stays clear of the upper limit.
    for (int64_t day = 0; day < 3'652'059; day += 997) {
        // The extra 12345 ticks, a little over a millisecond, put the time off midnight; the date
        // fields must not be affected by it.
        DateTime t(day * TimeSpan::TicksPerDay + 12345);
        DateTime back = DateTime(t.Year(), t.Month(), t.Day()).AddTicks(12345);
        ASSERT_EQ(back.ticks, t.ticks) << "day " << day;
        ASSERT_EQ(DateTime(day * TimeSpan::TicksPerDay).AddDays(1).Date().ticks, (day + 1) * TimeSpan::TicksPerDay);
    }
}

TEST_F(ClockTest, ArithmeticAcrossMonthsYearsAndLimits) {
    EXPECT_EQ(DateTime(2023, 12, 31, 23, 0, 0).AddHours(2), DateTime(2024, 1, 1, 1, 0, 0));
    EXPECT_EQ(DateTime(2024, 2, 28).AddDays(1), DateTime(2024, 2, 29));
    EXPECT_EQ(DateTime(2023, 2, 28).AddDays(1), DateTime(2023, 3, 1));
    // When the target month is too short, the day falls back to its last one: 31 January plus a
    // month is 29 February 2024, and 31 March 2024 less 13 months is 28 February 2023.
    EXPECT_EQ(DateTime(2024, 1, 31, 8, 0, 0).AddMonths(1), DateTime(2024, 2, 29, 8, 0, 0));
    EXPECT_EQ(DateTime(2024, 3, 31).AddMonths(-13), DateTime(2023, 2, 28));
    EXPECT_EQ(DateTime(2024, 2, 29).AddYears(1), DateTime(2025, 2, 28));
    EXPECT_EQ(DateTime(2024, 4, 24).AddSeconds(-0.5), DateTime(2024, 4, 23, 23, 59, 59, 500));
    // Results beyond either end stop at the limit instead of wrapping round.
    EXPECT_EQ(DateTime::MinValue().AddDays(-1), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().AddYears(1), DateTime::MaxValue());

    const TimeSpan span = DateTime(2024, 3, 2, 3, 4, 5) - DateTime(2024, 3, 1);
    EXPECT_EQ(span, TimeSpan(1, 3, 4, 5));
    EXPECT_EQ(span.Days(), 1);
    EXPECT_EQ(span.Hours(), 3);
    // TotalHours includes the whole day, 24 + 3 = 27 and the fraction, while Hours above gives
    // only the 3 left over after the days.
    EXPECT_DOUBLE_EQ(span.TotalHours(), 27 + 4 / 60.0 + 5 / 3600.0);
    const TimeSpan back = -span;
    // In a negative span each part carries the sign, but the text has a single one in front.
    EXPECT_EQ(back.Days(), -1);
    EXPECT_EQ(back.Minutes(), -4);
    EXPECT_EQ(back.Duration(), span);
    EXPECT_EQ(back.ToString(), "-1.03:04:05");
    // 1.5 ms is 15,000 ticks, written as a fraction of seven digits, one for each decimal place of
    // a tick.
    EXPECT_EQ(TimeSpan::FromMilliseconds(1.5).ToString(), "00:00:00.0015000");
    EXPECT_EQ(DateTime(2024, 3, 1) + span, DateTime(2024, 3, 2, 3, 4, 5));
    EXPECT_EQ(TimeSpan::FromDays(0.5), TimeSpan::FromHours(12));
    EXPECT_EQ(TimeSpan::FromMinutes(1.5), TimeSpan::FromSeconds(90));
    EXPECT_LT(TimeSpan::FromSeconds(1), TimeSpan::FromMinutes(1));
}

TEST_F(ClockTest, InvalidDatesAreRejected) {
    // Starts with a recognisable value: a refused date must leave the output as it was, which the
    // check for 5 ticks confirms.
    DateTime out(5);
    for (auto [y, m, d] : {std::tuple{2023, 2, 29}, {2024, 13, 1}, {0, 1, 1}, {10000, 1, 1}, {2024, 4, 31}})
        EXPECT_FALSE(DateTime::TryCreate(y, m, d, 0, 0, 0, 0, DateTimeKind::Utc, out));
    // Hour 24 is refused, not taken as midnight of the next day.
    EXPECT_FALSE(DateTime::TryCreate(2024, 1, 1, 24, 0, 0, 0, DateTimeKind::Utc, out));
    EXPECT_EQ(out.ticks, 5);
    const int warnings = engine::Log::WarningCount();
    // The constructor has no result to report failure with, so a date that does not exist becomes
    // MinValue and a warning is logged.
    EXPECT_EQ(DateTime(2024, 2, 30), DateTime::MinValue());
    EXPECT_GT(engine::Log::WarningCount(), warnings);
}

TEST_F(ClockTest, UnixSeconds) {
    EXPECT_EQ(DateTime::FromUnixSeconds(0), DateTime(1970, 1, 1));
    EXPECT_EQ(DateTime::FromUnixSeconds(1713952800), utc(2024, 4, 24, 10));
    EXPECT_EQ(DateTime::FromUnixSeconds(1713952800).kind, DateTimeKind::Utc);
    EXPECT_EQ(utc(2024, 4, 24, 10).ToUnixSeconds(), 1713952800);
    // Half a second before the epoch is -0.5 s; cutting off the fraction would give 0.
    EXPECT_EQ(utc(1969, 12, 31, 23, 59, 59, 500).ToUnixSeconds(), -1); // rounds down
    EXPECT_EQ(DateTime::FromUnixMilliseconds(-1500).ToUnixMilliseconds(), -1500);
}

TEST_F(ClockTest, FormatPatterns) {
    // Single-digit month, day, minute and second, and 42 ms, make missing or surplus padding
    // visible.
    const DateTime t(2024, 3, 7, 18, 5, 9, 42);
    struct Case {
        const char* format;
        const char* expected;
    };
    // An empty format means the same as "G". Four s still write two digits, F drops the zeros at
    // the end of the fraction, and quotes or a backslash keep letters as plain text.
    const Case cases[] = {
        {"yyyy-MM-dd", "2024-03-07"},
        {"yyyy-MM-dd HH:mm:ss", "2024-03-07 18:05:09"},
        {"yyyyMMdd", "20240307"},
        {"HH:mm:ss", "18:05:09"},
        {"", "03/07/2024 18:05:09"},
        {"G", "03/07/2024 18:05:09"},
        {"yyyyMMddHHmmssss", "20240307180509"},
        {"d/M/yy h:m tt", "7/3/24 6:5 PM"},
        {"ddd, dd MMM yyyy", "Thu, 07 Mar 2024"},
        {"dddd MMMM", "Thursday March"},
        {"HH:mm:ss.fff", "18:05:09.042"},
        {"ss.FFFFFFF", "09.042"},
        {"'at' HH\\h", "at 18h"},
        {"s", "2024-03-07T18:05:09"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.ToString(c.format), c.expected) << c.format;
    EXPECT_EQ(utc(2024, 3, 7, 18, 5, 9).ToString("o"), "2024-03-07T18:05:09.0000000Z");
    EXPECT_EQ(utc(1994, 11, 15, 8, 12, 31).ToString("r"), "Tue, 15 Nov 1994 08:12:31 GMT");
    // Midnight is hour 0 but reads 12 on the twelve-hour clock.
    EXPECT_EQ(DateTime(2024, 1, 1, 0, 0, 0).ToString("h tt"), "12 AM");
}

TEST_F(ClockTest, ParseCultureNeutralForms) {
    struct Case {
        const char* text;
        bool ok;
        DateTime expected;
    };
    // With slashes and the year last, the month comes first, which is why 13/07/2024 fails. A time
    // with an offset is turned into UTC: 18:05:09+02:00 becomes 16:05:09.
    const Case cases[] = {
        {"2024-03-07", true, DateTime(2024, 3, 7)},
        {"2024-03-07 18:05:09", true, DateTime(2024, 3, 7, 18, 5, 9)},
        {"  2024/03/07 18:05:09 ", true, DateTime(2024, 3, 7, 18, 5, 9)},
        {"03/07/2024 18:05:09", true, DateTime(2024, 3, 7, 18, 5, 9)},
        {"3/7/2024 6:05:09 PM", true, DateTime(2024, 3, 7, 18, 5, 9)},
        {"2024-03-07T18:05:09.25", true, DateTime(2024, 3, 7, 18, 5, 9, 250)},
        {"2024-03-07T18:05", true, DateTime(2024, 3, 7, 18, 5, 0)},
        {"2024-03-07T18:05:09Z", true, utc(2024, 3, 7, 18, 5, 9)},
        {"2024-03-07T18:05:09+02:00", true, utc(2024, 3, 7, 16, 5, 9)},
        {"2024-02-30", false, {}},
        {"13/07/2024 00:00:00", false, {}},
        {"2024-03-07 25:00:00", false, {}},
        {"2024-03-07 18:05:09 junk", false, {}},
        {"07.03.2024", false, {}},
        {"2024-03-07T", false, {}},
        {"", false, {}},
        {"yesterday", false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // No case expects MaxValue on success, so a failed parse that writes to the output shows
        // up.
        DateTime out = DateTime::MaxValue();
        EXPECT_EQ(DateTime::TryParse(c.text, out), c.ok);
        EXPECT_EQ(out, c.ok ? c.expected : DateTime::MaxValue());
    }
    DateTime parsed;
    ASSERT_TRUE(DateTime::TryParse("2024-03-07T18:05:09Z", parsed));
    EXPECT_EQ(parsed.kind, DateTimeKind::Utc);

    // What ToString writes, TryParse reads back.
    const DateTime t(2031, 12, 31, 23, 59, 58);
    ASSERT_TRUE(DateTime::TryParse(t.ToString(), parsed));
    EXPECT_EQ(parsed, t);

    // The pattern has to cover the whole text: one digit too few or one letter too many is refused
    // below. A two-digit year of 99 is read as 1999.
    ASSERT_TRUE(DateTime::TryParseExact("20240424", "yyyyMMdd", parsed));
    EXPECT_EQ(parsed, DateTime(2024, 4, 24));
    ASSERT_TRUE(DateTime::TryParseExact("24-Apr-99 07:08", "dd-MMM-yy HH:mm", parsed));
    EXPECT_EQ(parsed, DateTime(1999, 4, 24, 7, 8, 0));
    EXPECT_FALSE(DateTime::TryParseExact("2024042", "yyyyMMdd", parsed));
    EXPECT_FALSE(DateTime::TryParseExact("20240424x", "yyyyMMdd", parsed));
}

TEST_F(ClockTest, HttpDates) {
    const DateTime expected = utc(1994, 11, 6, 8, 49, 37);
    // The three date forms of HTTP, then one with odd case and spacing, and one with an offset:
    // 09:49:37 at +0100 is the same moment as 08:49:37 GMT.
    for (const char* text :
         {"Sun, 06 Nov 1994 08:49:37 GMT", "Sunday, 06-Nov-94 08:49:37 GMT", "Sun Nov  6 08:49:37 1994",
          "  sun, 6 nov 1994 08:49:37 gmt ", "Sun, 06 Nov 1994 09:49:37 +0100"}) {
        DateTime out;
        ASSERT_TRUE(DateTime::TryParseHttpDate(text, out)) << text;
        EXPECT_EQ(out, expected) << text;
        EXPECT_EQ(out.kind, DateTimeKind::Utc);
    }
    DateTime out;
    // Beside broken dates, a text without its weekday or with words after the zone is refused too.
    for (const char* bad : {"", "Sun, 06 Nov 1994", "Sun, 31 Feb 1994 08:49:37 GMT", "06 Nov 1994 08:49:37 GMT",
                            "Sun, 06 Nov 1994 08:49:37 GMT extra", "Sun, 06 Xyz 1994 08:49:37 GMT"})
        EXPECT_FALSE(DateTime::TryParseHttpDate(bad, out)) << bad;
}

TEST_F(ClockTest, FixedClockAdvanceAndLocalOffsetAcrossMidnight) {
    // Once fixed, the clock stands still until Advance moves it.
    Clock::SetFixedUtc(utc(2024, 3, 7, 23, 30));
    EXPECT_EQ(Clock::UtcNow(), utc(2024, 3, 7, 23, 30));
    EXPECT_EQ(Clock::UtcNow().kind, DateTimeKind::Utc);
    Clock::Advance(TimeSpan::FromMinutes(15));
    EXPECT_EQ(Clock::UtcNow(), utc(2024, 3, 7, 23, 45));

    struct Case {
        TimeSpan offset;
        DateTime utcNow;
        int day, hour, dayOfYear;
    };
    // The offsets carry the date over midnight: 23:30 plus two hours is 01:30 on 8 March, day 31 +
    // 29 + 8 = 68; 02:00 less five hours is 21:00 the day before; 20:00 on 31 December plus 5:30
    // lands on day 1 of the next year.
    const Case cases[] = {
        {TimeSpan(2, 0, 0), utc(2024, 3, 7, 23, 30), 8, 1, 68},
        {TimeSpan(-5, 0, 0), utc(2024, 3, 8, 2, 0), 7, 21, 67},
        {TimeSpan(5, 30, 0), utc(2024, 12, 31, 20, 0), 1, 1, 1},
        {TimeSpan(0, 0, 0), utc(2024, 3, 8, 0, 0), 8, 0, 68},
    };
    for (const Case& c : cases) {
        Clock::SetFixedUtc(c.utcNow);
        Clock::SetLocalOffsetOverride(c.offset);
        const DateTime now = Clock::Now();
        EXPECT_EQ(now.kind, DateTimeKind::Local);
        EXPECT_EQ(now.Day(), c.day);
        EXPECT_EQ(now.Hour(), c.hour);
        EXPECT_EQ(now.DayOfYear(), c.dayOfYear);
        EXPECT_EQ(Clock::LocalOffset(), c.offset);
        // Both conversions have to use the overridden offset, so the way back gives exactly the
        // UTC time set above.
        EXPECT_EQ(now.ToUniversalTime(), c.utcNow);
        EXPECT_EQ(now.ToUniversalTime().kind, DateTimeKind::Utc);
        EXPECT_EQ(c.utcNow.ToLocalTime(), now);
    }

    Clock::Reset();
    const DateTime real = Clock::UtcNow();
    EXPECT_GT(real, utc(2024, 1, 1));
    // time() gives whole seconds, so the difference can come close to one second; two leave room
    // for that.
    EXPECT_LT(real - DateTime::FromUnixSeconds(time(nullptr)), TimeSpan::FromSeconds(2));
    // Now and UtcNow are read at slightly different moments and in no fixed order, so the
    // difference may be a little above or below zero; hence its absolute length is compared.
    const TimeSpan drift = (Clock::Now() - Clock::UtcNow()) - Clock::LocalOffset();
    EXPECT_LT(drift.Duration(), TimeSpan::FromSeconds(1));
}

} // namespace
