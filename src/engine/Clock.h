#pragma once
// Calendar time: spans and dates in 100-nanosecond ticks, and the wall clock that tests can set.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A signed length of time in 100-nanosecond ticks.
struct TimeSpan {
    static constexpr int64_t TicksPerMillisecond = 10'000;
    static constexpr int64_t TicksPerSecond = 10'000'000;
    static constexpr int64_t TicksPerMinute = 60 * TicksPerSecond;
    static constexpr int64_t TicksPerHour = 60 * TicksPerMinute;
    static constexpr int64_t TicksPerDay = 24 * TicksPerHour;

    int64_t ticks = 0;

    constexpr TimeSpan() = default;
    constexpr explicit TimeSpan(int64_t t) : ticks(t) {}
    constexpr TimeSpan(int hours, int minutes, int seconds)
        : ticks(hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond) {}
    constexpr TimeSpan(int days, int hours, int minutes, int seconds, int milliseconds = 0)
        : ticks(days * TicksPerDay + hours * TicksPerHour + minutes * TicksPerMinute + seconds * TicksPerSecond +
                milliseconds * TicksPerMillisecond) {}

    static constexpr TimeSpan Zero() { return TimeSpan(); }
    static constexpr TimeSpan FromTicks(int64_t t) { return TimeSpan(t); }
    // Rounded to the nearest tick; saturates at the int64 range, NaN gives zero.
    static TimeSpan FromDays(double v);
    static TimeSpan FromHours(double v);
    static TimeSpan FromMinutes(double v);
    static TimeSpan FromSeconds(double v);
    static TimeSpan FromMilliseconds(double v);

    constexpr double TotalDays() const { return static_cast<double>(ticks) / TicksPerDay; }
    constexpr double TotalHours() const { return static_cast<double>(ticks) / TicksPerHour; }
    constexpr double TotalMinutes() const { return static_cast<double>(ticks) / TicksPerMinute; }
    constexpr double TotalSeconds() const { return static_cast<double>(ticks) / TicksPerSecond; }
    constexpr double TotalMilliseconds() const { return static_cast<double>(ticks) / TicksPerMillisecond; }

    // Components carry the sign of the span: -1 day 2 h is Days -1, Hours -2.
    constexpr int Days() const { return static_cast<int>(ticks / TicksPerDay); }
    constexpr int Hours() const { return static_cast<int>(ticks / TicksPerHour % 24); }
    constexpr int Minutes() const { return static_cast<int>(ticks / TicksPerMinute % 60); }
    constexpr int Seconds() const { return static_cast<int>(ticks / TicksPerSecond % 60); }
    constexpr int Milliseconds() const { return static_cast<int>(ticks / TicksPerMillisecond % 1000); }

    constexpr TimeSpan Duration() const { return TimeSpan(ticks < 0 ? -ticks : ticks); }
    constexpr TimeSpan operator-() const { return TimeSpan(-ticks); }
    constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan(ticks + o.ticks); }
    constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan(ticks - o.ticks); }
    constexpr TimeSpan& operator+=(TimeSpan o) {
        ticks += o.ticks;
        return *this;
    }
    constexpr TimeSpan& operator-=(TimeSpan o) {
        ticks -= o.ticks;
        return *this;
    }
    constexpr auto operator<=>(const TimeSpan&) const = default;

    // "[-][d.]hh:mm:ss[.fffffff]".
    std::string ToString() const;
};

enum class DateTimeKind { Unspecified, Utc, Local };

// A date and time of day in ticks since 0001-01-01 00:00 (proleptic Gregorian calendar), with a kind.
// Comparisons look at the ticks only. Arithmetic saturates at MinValue and MaxValue.
struct DateTime {
    static constexpr int64_t MaxTicks = 3'155'378'975'999'999'999; // 9999-12-31 23:59:59.9999999
    static constexpr int64_t UnixEpochTicks = 621'355'968'000'000'000;

    int64_t ticks = 0;
    DateTimeKind kind = DateTimeKind::Unspecified;

    constexpr DateTime() = default;
    constexpr explicit DateTime(int64_t t, DateTimeKind k = DateTimeKind::Unspecified)
        : ticks(t < 0 ? 0 : (t > MaxTicks ? MaxTicks : t)), kind(k) {}
    // An invalid date (month 13, 30 February, year 0 ...) logs a warning and gives MinValue.
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int millisecond = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);
    static bool TryCreate(int year, int month, int day, int hour, int minute, int second, int millisecond,
                          DateTimeKind kind, DateTime& out);

    static constexpr DateTime MinValue() { return DateTime(int64_t{0}); }
    static constexpr DateTime MaxValue() { return DateTime(MaxTicks); }
    static bool IsLeapYear(int year);
    static int DaysInMonth(int year, int month);

    // UTC instants from and to seconds since 1970-01-01.
    static DateTime FromUnixSeconds(int64_t seconds);
    static DateTime FromUnixMilliseconds(int64_t milliseconds);
    int64_t ToUnixSeconds() const;      // rounded down
    int64_t ToUnixMilliseconds() const; // rounded down

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const;
    int Minute() const;
    int Second() const;
    int Millisecond() const;
    int DayOfWeek() const; // 0 = Sunday
    int DayOfYear() const; // 1..366
    TimeSpan TimeOfDay() const;
    DateTime Date() const; // midnight of the same day, same kind

    DateTime AddTicks(int64_t t) const;
    DateTime Add(TimeSpan span) const { return AddTicks(span.ticks); }
    DateTime AddMilliseconds(double v) const;
    DateTime AddSeconds(double v) const;
    DateTime AddMinutes(double v) const;
    DateTime AddHours(double v) const;
    DateTime AddDays(double v) const;
    // Keeps the time of day; the day is clipped to the length of the target month (31 Jan + 1 month = 29 Feb).
    DateTime AddMonths(int months) const;
    DateTime AddYears(int years) const;

    // Conversions through the clock's local offset. Unspecified counts as local for ToUniversalTime and as
    // UTC for ToLocalTime.
    DateTime ToUniversalTime() const;
    DateTime ToLocalTime() const;
    DateTime WithKind(DateTimeKind k) const { return DateTime(ticks, k); }

    // Custom patterns (yyyy yy MM M MMM MMMM dd d ddd dddd HH H hh h mm m ss s f.. F.. tt K zzz, quoted literals)
    // or one of the standard letters d D f F g G M o r s t T u y. The default "G" is "MM/dd/yyyy HH:mm:ss".
    std::string ToString(std::string_view format = "G") const;
    // The same appended to out (whose storage the caller keeps).
    void AppendTo(std::string& out, std::string_view format) const;

    // Culture-neutral forms: "yyyy-MM-dd", "yyyy/MM/dd" or "MM/dd/yyyy" (one-digit fields allowed), then
    // optionally ' ' or 'T' and "HH:mm[:ss[.fffffff]]" with an optional AM/PM, then optionally 'Z' or an offset
    // (+hh:mm), which makes the result UTC. Surrounding white space is allowed. Leaves out untouched on failure.
    static bool TryParse(std::string_view text, DateTime& out);
    // Numeric patterns as in ToString (and MMM, ddd, tt); the whole text must match.
    static bool TryParseExact(std::string_view text, std::string_view format, DateTime& out);
    // HTTP dates ("Tue, 15 Nov 1994 08:12:31 GMT", also the RFC 850 and asctime forms); the result is UTC.
    static bool TryParseHttpDate(std::string_view text, DateTime& out);

    constexpr bool operator==(const DateTime& o) const { return ticks == o.ticks; }
    constexpr auto operator<=>(const DateTime& o) const { return ticks <=> o.ticks; }
};

constexpr TimeSpan operator-(const DateTime& a, const DateTime& b) {
    return TimeSpan(a.ticks - b.ticks);
}
inline DateTime operator+(const DateTime& a, TimeSpan s) {
    return a.AddTicks(s.ticks);
}
inline DateTime operator-(const DateTime& a, TimeSpan s) {
    return a.AddTicks(-s.ticks);
}

// The wall clock (UTC and local). Tests freeze or shift it and choose the local offset.
class Clock {
public:
    static DateTime UtcNow();
    // UTC now plus the local offset, kind Local.
    static DateTime Now();
    // The offset of local time from UTC now (the override, else the system's, daylight saving included).
    static TimeSpan LocalOffset();
    // The offset at a given UTC instant.
    static TimeSpan LocalOffsetAt(DateTime utc);

    // Freezes UtcNow at utc (any earlier Advance is dropped).
    static void SetFixedUtc(DateTime utc);
    // Moves UtcNow forward (or back), frozen or not.
    static void Advance(TimeSpan span);
    static void SetLocalOffsetOverride(std::optional<TimeSpan> offset);
    // Back to the system clock and offset.
    static void Reset();
};

} // namespace engine
