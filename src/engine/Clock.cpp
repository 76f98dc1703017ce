/*
 * Turns dates and time spans into counts of 100-nanosecond ticks and back, formats and parses date
 * text, and supplies the current time. A DateTime holds ticks since 0001-01-01 and a kind; its
 * calendar fields are worked out on demand by civilFromDays. The parsers and TryCreate gather
 * their fields in a Parsed, whose build checks the ranges and makes the ticks. Formatting and
 * exact parsing share one pattern language. The clock keeps its fixed time, its advance and its
 * offset override in one state guarded by a mutex.
 */
#include "engine/Clock.h"

#include "engine/Log.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <mutex>

namespace engine {

namespace {

// Tick 0 is 0001-01-01 while the calendar routines count from 1970, so this is added or subtracted
// at each crossing between them.
constexpr int64_t kDaysTo1970 = 719'162; // days from 0001-01-01 to 1970-01-01

constexpr std::array<const char*, 12> kMonthShort = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
constexpr std::array<const char*, 12> kMonthLong = {"January",   "February", "March",    "April",
                                                    "May",       "June",     "July",     "August",
                                                    "September", "October",  "November", "December"};
constexpr std::array<const char*, 7> kDayShort = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 7> kDayLong = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                 "Thursday", "Friday", "Saturday"};

// Days since 1970-01-01 of a civil date (proleptic Gregorian).
constexpr int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and a leap
    // day comes last. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080, and 4 *
    // 146097 + 135080 - 719468 gives 0.
    y -= m <= 2;
    // Subtracting 399 makes the division round down for negative years, which keeps yoe in 0..399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

struct Civil {
    int year;
    int month;
    int day;
};

// The inverse of daysFromCivil. Day 0 becomes 719468, which splits into era 4 and doe 135080; yoe
// comes out as 369, doy as 306, mp as 10 and d as 1, so m is 1 and the year moves on from 1969 to
// 1970.
constexpr Civil civilFromDays(int64_t z) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days passed so far in the era; without them the division
    // by 365 would run a year ahead near a year's end.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<int>(y + (m <= 2)), static_cast<int>(m), static_cast<int>(d)};
}

// The builtin reports overflow without the undefined behaviour of a signed sum. Overflow upwards
// gives the int64 maximum, downwards 0, the tick of the earliest date.
int64_t saturatingAdd(int64_t a, int64_t b) {
    int64_t r;
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? std::numeric_limits<int64_t>::max() : 0;
    return r;
}

// Halves round away from zero and NaN counts as 0. The bounds of 9.2e18 lie just inside the int64
// limits of about 9.22e18, so llround is not asked for a value it cannot hold.
int64_t roundTicks(double v, int64_t scale) {
    if (std::isnan(v)) return 0;
    const double t = v * static_cast<double>(scale);
    if (t >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (t <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return std::llround(t);
}

// Shared by the whole process and used under the mutex. An empty fixedUtc means the system clock,
// advance is added to either, and an empty offsetOverride means the platform's time zone.
struct ClockState {
    std::mutex mutex;
    std::optional<int64_t> fixedUtc;
    int64_t advance = 0;
    std::optional<TimeSpan> offsetOverride;
};

ClockState& clockState() {
    static ClockState s;
    return s;
}

int64_t systemUtcTicks() {
    using Ticks = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;
    auto since = std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch());
    return DateTime::UnixEpochTicks + since.count();
}

// The width is a minimum and leaves out the minus sign: pad(-5, 2) gives "-05" and pad(123, 2)
// gives "123".
std::string pad(int64_t v, int width) {
    char buf[32];
    if (v < 0)
        std::snprintf(buf, sizeof buf, "-%0*lld", width, static_cast<long long>(-v));
    else
        std::snprintf(buf, sizeof buf, "%0*lld", width, static_cast<long long>(v));
    return buf;
}

// The sign is taken off first so that hours and minutes are split from a positive number: -210
// minutes gives "-", 210 / 60 = 3 and 210 % 60 = 30, so "-03:30". Seconds of an offset are
// dropped.
std::string offsetText(TimeSpan off, bool colon, bool minutes, bool padHours) {
    int64_t total = off.ticks / TimeSpan::TicksPerMinute;
    std::string s = total < 0 ? "-" : "+";
    if (total < 0) total = -total;
    s += pad(total / 60, padHours ? 2 : 1);
    if (minutes) {
        if (colon) s += ':';
        s += pad(total % 60, 2);
    }
    return s;
}

// i must lie inside f. The count includes the character at i, so it is at least 1 and a loop that
// advances by it moves on.
size_t runLength(std::string_view f, size_t i) {
    size_t n = 1;
    while (i + n < f.size() && f[i + n] == f[i])
        ++n;
    return n;
}

// A letter not listed gives an empty view, and the callers then read it as a custom pattern of one
// letter, as with "H" or "K".
std::string_view standardPattern(char c) {
    switch (c) {
    case 'd':
        return "MM/dd/yyyy";
    case 'D':
        return "dddd, dd MMMM yyyy";
    case 'f':
        return "dddd, dd MMMM yyyy HH:mm";
    case 'F':
        return "dddd, dd MMMM yyyy HH:mm:ss";
    case 'g':
        return "MM/dd/yyyy HH:mm";
    case 'G':
        return "MM/dd/yyyy HH:mm:ss";
    case 'M':
    case 'm':
        return "MMMM dd";
    case 'o':
    case 'O':
        return "yyyy'-'MM'-'dd'T'HH':'mm':'ss'.'fffffffK";
    case 'r':
    case 'R':
        return "ddd, dd MMM yyyy HH':'mm':'ss 'GMT'";
    case 's':
        return "yyyy'-'MM'-'dd'T'HH':'mm':'ss";
    case 't':
        return "HH:mm";
    case 'T':
        return "HH:mm:ss";
    case 'u':
        return "yyyy'-'MM'-'dd HH':'mm':'ss'Z'";
    case 'y':
    case 'Y':
        return "yyyy MMMM";
    default:
        return {};
    }
}

// A cursor over parsed text.
struct Scanner {
    std::string_view s;
    // Must not pass s.size() when a read follows: eatNoCase subtracts it from the size, and the
    // unsigned result would wrap.
    size_t i = 0;

    bool end() const { return i >= s.size(); }
    char peek() const { return end() ? '\0' : s[i]; }
    bool eat(char c) {
        if (peek() != c) return false;
        ++i;
        return true;
    }
    // Folds ASCII letters only, whatever the locale. The cursor moves only on a full match, so
    // callers can try one word after another from the same place.
    bool eatNoCase(std::string_view word) {
        if (s.size() - i < word.size()) return false;
        for (size_t k = 0; k < word.size(); ++k) {
            char a = s[i + k], b = word[k];
            if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
            if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
            if (a != b) return false;
        }
        i += word.size();
        return true;
    }
    size_t spaces() {
        size_t n = 0;
        while (!end() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\r' || s[i] == '\n'))
            ++i, ++n;
        return n;
    }
    // Reads minDigits..maxDigits digits; digits is set to how many were read.
    bool number(int minDigits, int maxDigits, int64_t& v, int* digits = nullptr) {
        // Stops at maxDigits even if more digits follow, which is how "20240309" is split by fixed
        // widths. With too few digits it returns false but has already passed those it read, so a
        // caller that wants to go on must put the cursor back.
        int n = 0;
        v = 0;
        while (n < maxDigits && !end() && s[i] >= '0' && s[i] <= '9') {
            v = v * 10 + (s[i] - '0');
            ++i, ++n;
        }
        if (digits) *digits = n;
        return n >= minDigits;
    }
    // 1-based month index of an English month name (short or long), or 0.
    int monthName() {
        // Long names go first: taking "Jun" out of "June" would leave an "e" behind.
        for (int m = 11; m >= 0; --m)
            if (eatNoCase(kMonthLong[m])) return m + 1;
        for (int m = 0; m < 12; ++m)
            if (eatNoCase(kMonthShort[m])) return m + 1;
        return 0;
    }
    bool dayName() {
        for (int d = 0; d < 7; ++d)
            if (eatNoCase(kDayLong[d]) || eatNoCase(kDayShort[d])) return true;
        return false;
    }
};

// Fields collected by a parse, checked and combined at the end.
struct Parsed {
    int64_t year = 1, month = 1, day = 1, hour = 0, minute = 0, second = 0, fraction = 0; // fraction in ticks
    int ampm = -1;                                                                        // -1 none, 0 AM, 1 PM
    std::optional<int64_t> offsetMinutes;

    // Writes out only on success. Hour, minute and second are tested only against their upper
    // limits, because the scanner yields no negative numbers and TryCreate refuses them
    // beforehand.
    bool build(DateTimeKind kind, DateTime& out) const {
        int64_t h = hour;
        if (ampm >= 0) {
            if (h < 1 || h > 12) return false;
            // 12 AM becomes 0 and 12 PM stays 12, since 12 % 12 is 0 and PM adds 12; 1 PM gives
            // 13.
            h = h % 12 + (ampm == 1 ? 12 : 0);
        }
        // The order of the tests matters: DaysInMonth gets year and month only once both are known
        // to be in range. Second 60 is refused.
        if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
            day > DateTime::DaysInMonth(static_cast<int>(year), static_cast<int>(month)) || h > 23 || minute > 59 ||
            second > 59)
            return false;
        int64_t days = daysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) + kDaysTo1970;
        int64_t t = days * TimeSpan::TicksPerDay + h * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                    second * TimeSpan::TicksPerSecond + fraction;
        if (offsetMinutes) {
            // The text shows the time at that offset, so the offset is taken away: 12:00 with
            // +02:00 is 10:00 UTC. The range test follows because this shift can push a date near
            // either end out of range.
            t -= *offsetMinutes * TimeSpan::TicksPerMinute;
            kind = DateTimeKind::Utc;
        }
        if (t < 0 || t > DateTime::MaxTicks) return false;
        out = DateTime(t, kind);
        return true;
    }
};

// Reads up to seven fraction digits as ticks, ignoring any further ones.
bool fractionTicks(Scanner& sc, int64_t& ticks) {
    int64_t v;
    int n;
    if (!sc.number(1, 7, v, &n)) return false;
    // Scales to seven digits: "25" reads as 25 with n = 2 and is multiplied by ten five times,
    // giving 2500000 ticks, a quarter of a second.
    for (int k = n; k < 7; ++k)
        v *= 10;
    int64_t ignored;
    sc.number(0, 64, ignored);
    ticks = v;
    return true;
}

// "Z", "GMT", "UTC", or +hh[:mm] / +hhmm.
bool zone(Scanner& sc, Parsed& p) {
    if (sc.eat('Z') || sc.eatNoCase("GMT") || sc.eatNoCase("UTC")) {
        p.offsetMinutes = 0;
        return true;
    }
    char sign = sc.peek();
    if (sign != '+' && sign != '-') return false;
    ++sc.i;
    int64_t hh, mm = 0;
    int digits;
    if (!sc.number(1, 2, hh, &digits)) return false;
    // Without a colon, minutes are read only after a two-digit hour: "+0530" gives 5 and 30, while
    // "+5" stops at the hour.
    if (sc.eat(':')) {
        if (!sc.number(2, 2, mm)) return false;
    } else if (digits == 2 && !sc.end() && sc.peek() >= '0' && sc.peek() <= '9') {
        if (!sc.number(2, 2, mm)) return false;
    }
    if (hh > 14 || mm > 59) return false;
    // The sign covers hours and minutes together: "-03:30" gives -(3 * 60 + 30) = -210.
    p.offsetMinutes = (sign == '-' ? -1 : 1) * (hh * 60 + mm);
    return true;
}

bool ampm(Scanner& sc, Parsed& p) {
    if (sc.eatNoCase("AM"))
        p.ampm = 0;
    else if (sc.eatNoCase("PM"))
        p.ampm = 1;
    else
        return false;
    return true;
}

} // namespace

// ---- TimeSpan

TimeSpan TimeSpan::FromDays(double v) {
    return TimeSpan(roundTicks(v, TicksPerDay));
}
TimeSpan TimeSpan::FromHours(double v) {
    return TimeSpan(roundTicks(v, TicksPerHour));
}
TimeSpan TimeSpan::FromMinutes(double v) {
    return TimeSpan(roundTicks(v, TicksPerMinute));
}
// As in the other From functions, fractions count: 1.5 seconds gives 15000000 ticks.
TimeSpan TimeSpan::FromSeconds(double v) {
    return TimeSpan(roundTicks(v, TicksPerSecond));
}
TimeSpan TimeSpan::FromMilliseconds(double v) {
    return TimeSpan(roundTicks(v, TicksPerMillisecond));
}

std::string TimeSpan::ToString() const {
    std::string s;
    // Work on the magnitude; the int64 minimum has none, so it is clipped by one tick.
    uint64_t t = ticks < 0 ? static_cast<uint64_t>(-(ticks + 1)) + 1 : static_cast<uint64_t>(ticks);
    if (ticks < 0) s += '-';
    const uint64_t days = t / TicksPerDay;
    // Days and fraction appear only when they are not zero, and the fraction then has all seven
    // digits: 90061.5 seconds gives "1.01:01:01.5000000".
    if (days > 0) s += std::to_string(days) + ".";
    s += pad(static_cast<int64_t>(t / TicksPerHour % 24), 2) + ":" +
         pad(static_cast<int64_t>(t / TicksPerMinute % 60), 2) + ":" +
         pad(static_cast<int64_t>(t / TicksPerSecond % 60), 2);
    if (t % TicksPerSecond) s += "." + pad(static_cast<int64_t>(t % TicksPerSecond), 7);
    return s;
}

// ---- DateTime

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, int millisecond, DateTimeKind k) {
    // TryCreate leaves *this alone on failure, so the branch sets both members itself: a bad date
    // is logged and becomes tick 0 with the requested kind.
    if (!TryCreate(year, month, day, hour, minute, second, millisecond, k, *this)) {
        Log::Warning("DateTime: invalid date " + std::to_string(year) + "-" + std::to_string(month) + "-" +
                     std::to_string(day) + " " + std::to_string(hour) + ":" + std::to_string(minute) + ":" +
                     std::to_string(second) + "." + std::to_string(millisecond));
        ticks = 0;
        kind = k;
    }
}

bool DateTime::TryCreate(int year, int month, int day, int hour, int minute, int second, int millisecond,
                         DateTimeKind k, DateTime& out) {
    // Negative values must stop here because build tests only upper limits. The millisecond is
    // tested in full, as build does not check the fraction.
    if (hour < 0 || minute < 0 || second < 0 || millisecond < 0 || millisecond > 999) return false;
    Parsed p;
    p.year = year;
    p.month = month;
    p.day = day;
    p.hour = hour;
    p.minute = minute;
    p.second = second;
    p.fraction = int64_t{millisecond} * TimeSpan::TicksPerMillisecond;
    return p.build(k, out);
}

bool DateTime::IsLeapYear(int y) {
    return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Also guards the table index below. Callers see 0 for a bad month, which no day can satisfy.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

DateTime DateTime::FromUnixSeconds(int64_t seconds) {
    // The limits are compared before multiplying so that the product cannot overflow. Values
    // beyond them end at the last or the first tick.
    const int64_t limit = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerSecond;
    const int64_t lower = -UnixEpochTicks / TimeSpan::TicksPerSecond;
    if (seconds > limit) return DateTime(MaxTicks, DateTimeKind::Utc);
    if (seconds < lower) return DateTime(int64_t{0}, DateTimeKind::Utc);
    return DateTime(UnixEpochTicks + seconds * TimeSpan::TicksPerSecond, DateTimeKind::Utc);
}

DateTime DateTime::FromUnixMilliseconds(int64_t ms) {
    const int64_t limit = (MaxTicks - UnixEpochTicks) / TimeSpan::TicksPerMillisecond;
    const int64_t lower = -UnixEpochTicks / TimeSpan::TicksPerMillisecond;
    if (ms > limit) return DateTime(MaxTicks, DateTimeKind::Utc);
    if (ms < lower) return DateTime(int64_t{0}, DateTimeKind::Utc);
    return DateTime(UnixEpochTicks + ms * TimeSpan::TicksPerMillisecond, DateTimeKind::Utc);
}

namespace {
int64_t floorDiv(int64_t a, int64_t b) {
    // Division in C++ cuts toward zero, so one is taken off when there is a remainder and the
    // signs differ. Half a second before 1970 is -5000000 ticks, which gives second -1 instead of
    // 0.
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
} // namespace

int64_t DateTime::ToUnixSeconds() const {
    return floorDiv(ticks - UnixEpochTicks, TimeSpan::TicksPerSecond);
}
int64_t DateTime::ToUnixMilliseconds() const {
    return floorDiv(ticks - UnixEpochTicks, TimeSpan::TicksPerMillisecond);
}

int DateTime::Year() const {
    // Year, Month and Day each repeat the whole conversion; code that needs several fields can
    // call civilFromDays once, as AppendTo does.
    return civilFromDays(ticks / TimeSpan::TicksPerDay - kDaysTo1970).year;
}
int DateTime::Month() const {
    return civilFromDays(ticks / TimeSpan::TicksPerDay - kDaysTo1970).month;
}
int DateTime::Day() const {
    return civilFromDays(ticks / TimeSpan::TicksPerDay - kDaysTo1970).day;
}
int DateTime::Hour() const {
    return static_cast<int>(ticks / TimeSpan::TicksPerHour % 24);
}
int DateTime::Minute() const {
    return static_cast<int>(ticks / TimeSpan::TicksPerMinute % 60);
}
int DateTime::Second() const {
    return static_cast<int>(ticks / TimeSpan::TicksPerSecond % 60);
}
int DateTime::Millisecond() const {
    return static_cast<int>(ticks / TimeSpan::TicksPerMillisecond % 1000);
}
// 0001-01-01 was a Monday.
int DateTime::DayOfWeek() const {
    // Day 0 gives (0 + 1) % 7 = 1, so Sunday is 0, matching the order of kDayShort and kDayLong.
    return static_cast<int>((ticks / TimeSpan::TicksPerDay + 1) % 7);
}
int DateTime::DayOfYear() const {
    const int64_t days = ticks / TimeSpan::TicksPerDay;
    const int y = civilFromDays(days - kDaysTo1970).year;
    // Counted from 1: 1 January is 0 days from itself and gives 1, and 31 December of a leap year
    // gives 366.
    return static_cast<int>(days - (daysFromCivil(y, 1, 1) + kDaysTo1970)) + 1;
}
TimeSpan DateTime::TimeOfDay() const {
    return TimeSpan(ticks % TimeSpan::TicksPerDay);
}
DateTime DateTime::Date() const {
    return DateTime(ticks - ticks % TimeSpan::TicksPerDay, kind);
}

DateTime DateTime::AddTicks(int64_t t) const {
    return DateTime(saturatingAdd(ticks, t), kind);
}
DateTime DateTime::AddMilliseconds(double v) const {
    return AddTicks(roundTicks(v, TimeSpan::TicksPerMillisecond));
}
DateTime DateTime::AddSeconds(double v) const {
    return AddTicks(roundTicks(v, TimeSpan::TicksPerSecond));
}
DateTime DateTime::AddMinutes(double v) const {
    return AddTicks(roundTicks(v, TimeSpan::TicksPerMinute));
}
DateTime DateTime::AddHours(double v) const {
    return AddTicks(roundTicks(v, TimeSpan::TicksPerHour));
}
DateTime DateTime::AddDays(double v) const {
    return AddTicks(roundTicks(v, TimeSpan::TicksPerDay));
}

DateTime DateTime::AddMonths(int months) const {
    const Civil c = civilFromDays(ticks / TimeSpan::TicksPerDay - kDaysTo1970);
    // Months are numbered in one row, so the carry into years falls out of the division: January
    // 2024 less one month is 2024 * 12 + 0 - 1 = 24287, which gives year 2023 and month 11 + 1 =
    // 12.
    int64_t index = int64_t{c.year} * 12 + (c.month - 1) + months;
    int64_t y = floorDiv(index, 12);
    int m = static_cast<int>(index - y * 12) + 1;
    if (y < 1) return DateTime(int64_t{0}, kind);
    if (y > 9999) return DateTime(MaxTicks, kind);
    // The day is cut to the length of the target month, so 31 January 2023 plus one month is 28
    // February. The time of day is kept.
    int d = std::min(c.day, DaysInMonth(static_cast<int>(y), m));
    int64_t days = daysFromCivil(y, static_cast<unsigned>(m), static_cast<unsigned>(d)) + kDaysTo1970;
    return DateTime(days * TimeSpan::TicksPerDay + ticks % TimeSpan::TicksPerDay, kind);
}

DateTime DateTime::AddYears(int years) const {
    // Such a step leaves the years 1 to 9999 from wherever it starts, and stopping here keeps
    // years * 12 inside an int.
    if (years > 10000 || years < -10000) return years > 0 ? DateTime(MaxTicks, kind) : DateTime(int64_t{0}, kind);
    return AddMonths(years * 12);
}

// An Unspecified time is taken as local here, whereas ToLocalTime takes it as UTC.
DateTime DateTime::ToUniversalTime() const {
    if (kind == DateTimeKind::Utc) return *this;
    // The offset belongs to the UTC instant, which is what we are looking for; one correction step suffices
    // except inside a daylight-saving change.
    TimeSpan guess = Clock::LocalOffsetAt(DateTime(ticks, DateTimeKind::Utc));
    // Take an offset that goes from +1 to +2 at 01:00 UTC. Local 01:30 is first looked up as 01:30
    // UTC and gives +2; the second look-up, at 23:30 UTC the day before, gives +1, and the result
    // is 00:30 UTC.
    TimeSpan off = Clock::LocalOffsetAt(DateTime(ticks, DateTimeKind::Utc) - guess);
    return DateTime(saturatingAdd(ticks, -off.ticks), DateTimeKind::Utc);
}

DateTime DateTime::ToLocalTime() const {
    if (kind == DateTimeKind::Local) return *this;
    return DateTime(saturatingAdd(ticks, Clock::LocalOffsetAt(*this).ticks), DateTimeKind::Local);
}

std::string DateTime::ToString(std::string_view format) const {
    std::string out;
    AppendTo(out, format);
    return out;
}

// Adds to out without clearing it. The length of a run of one letter picks the form: in March, M
// gives 3, MM 03, MMM Mar and MMMM March.
void DateTime::AppendTo(std::string& out, std::string_view format) const {
    if (format.empty()) format = "G";
    DateTime v = *this;
    // Only a format of exactly one character can be a standard pattern. "d" gives the whole date,
    // while "%d" has two characters and so gives the plain day number, the % itself being skipped.
    if (format.size() == 1) {
        std::string_view pattern = standardPattern(format[0]);
        if (!pattern.empty()) {
            // This pattern ends in a literal GMT, so a local time is moved to UTC first.
            if ((format[0] == 'r' || format[0] == 'R') && kind == DateTimeKind::Local) v = ToUniversalTime();
            format = pattern;
        }
    }
    const Civil c = civilFromDays(v.ticks / TimeSpan::TicksPerDay - kDaysTo1970);
    const int hour = v.Hour();
    // Marks where this call's text begins, so that F below cannot take away a '.' that was in out
    // before.
    const size_t start = out.size();
    for (size_t i = 0; i < format.size();) {
        const char ch = format[i];
        const size_t n = runLength(format, i);
        switch (ch) {
        case 'y':
            if (n <= 2)
                out += pad(c.year % 100, static_cast<int>(n));
            else
                out += pad(c.year, static_cast<int>(n));
            i += n;
            break;
        case 'M':
            if (n <= 2)
                out += pad(c.month, static_cast<int>(n));
            else
                out += (n == 3 ? kMonthShort : kMonthLong)[c.month - 1];
            i += n;
            break;
        case 'd':
            if (n <= 2)
                out += pad(c.day, static_cast<int>(n));
            else
                out += (n == 3 ? kDayShort : kDayLong)[v.DayOfWeek()];
            i += n;
            break;
        case 'H':
            out += pad(hour, n >= 2 ? 2 : 1), i += n;
            break;
        case 'h':
            // Hours 0 and 12 both show as 12, and 13 shows as 1.
            out += pad(hour % 12 == 0 ? 12 : hour % 12, n >= 2 ? 2 : 1), i += n;
            break;
        case 'm':
            out += pad(v.Minute(), n >= 2 ? 2 : 1), i += n;
            break;
        case 's':
            out += pad(v.Second(), n >= 2 ? 2 : 1), i += n;
            break;
        case 'f':
        case 'F': {
            const int digits = static_cast<int>(std::min<size_t>(n, 7));
            int64_t frac = v.ticks % TimeSpan::TicksPerSecond;
            // Digits are cut off, not rounded: .1299999 with "ff" gives 12. Rounding up could
            // carry into seconds that are already written.
            for (int k = digits; k < 7; ++k)
                frac /= 10;
            std::string f = pad(frac, digits);
            if (ch == 'F') {
                while (!f.empty() && f.back() == '0')
                    f.pop_back();
                // "F" drops the '.' in front of an empty fraction, as the round-trip forms expect.
                if (f.empty() && out.size() > start && out.back() == '.') out.pop_back();
            }
            out += f;
            i += n;
            break;
        }
        case 't':
            out += n == 1 ? (hour < 12 ? "A" : "P") : (hour < 12 ? "AM" : "PM");
            i += n;
            break;
        case 'K':
            // An Unspecified time adds nothing. For a local time the offset is the one in force at
            // that instant, not today's.
            if (kind == DateTimeKind::Utc)
                out += 'Z';
            else if (kind == DateTimeKind::Local)
                out += offsetText(Clock::LocalOffsetAt(ToUniversalTime()), true, true, true);
            i += n;
            break;
        case 'z': {
            // For an offset of two hours, z, zz and zzz give +2, +02 and +02:00. Unlike under K,
            // an Unspecified time counts as local.
            TimeSpan off = kind == DateTimeKind::Utc ? TimeSpan() : Clock::LocalOffsetAt(ToUniversalTime());
            out += offsetText(off, true, n >= 3, n >= 2);
            i += n;
            break;
        }
        case '\'':
        case '"': {
            // Quoted text is copied as it stands up to the same kind of quote; without a closing
            // one it runs to the end of the format.
            size_t close = format.find(ch, i + 1);
            if (close == std::string_view::npos) close = format.size();
            out.append(format.substr(i + 1, close - i - 1));
            i = close + 1;
            break;
        }
        case '\\':
            if (i + 1 < format.size()) out += format[i + 1];
            i += 2;
            break;
        case '%':
            ++i;
            break;
        default:
            out += ch, ++i;
            break;
        }
    }
}

// Takes year first with '-' or '/', or month/day/year with '/', then an optional time, AM or PM,
// and zone. out is written only when the whole text fits. A zone makes the result UTC; otherwise
// its kind is Unspecified.
bool DateTime::TryParse(std::string_view text, DateTime& out) {
    Scanner sc{text};
    Parsed p;
    sc.spaces();
    int64_t a, b, c;
    int da, dc;
    if (!sc.number(1, 4, a, &da)) return false;
    const char sep = sc.peek();
    if (sep != '-' && sep != '/') return false;
    ++sc.i;
    if (!sc.number(1, 2, b) || !sc.eat(sep) || !sc.number(1, 4, c, &dc)) return false;
    // The digit counts decide the order: "2024-3-9" starts with four digits and is year first,
    // while "03/09/2024" ends with four and reads as 9 March.
    if (da == 4 && dc <= 2) {
        p.year = a, p.month = b, p.day = c;
    } else if (da <= 2 && dc == 4 && sep == '/') {
        p.month = a, p.day = b, p.year = c; // culture-neutral month/day/year
    } else {
        return false;
    }
    const size_t beforeTime = sc.i;
    const bool spaced = sc.spaces() > 0;
    const bool tee = !spaced && sc.eat('T');
    if (tee && sc.end()) return false;
    // If neither spaces nor a T moved the cursor, no time is read and the end test below refuses
    // whatever follows the date. Trailing spaces alone are accepted.
    if (sc.i != beforeTime && !sc.end()) {
        if (!sc.number(1, 2, p.hour) || !sc.eat(':') || !sc.number(2, 2, p.minute)) return false;
        if (sc.eat(':')) {
            if (!sc.number(2, 2, p.second)) return false;
            if (sc.eat('.') && !fractionTicks(sc, p.fraction)) return false;
        }
        const size_t mark = sc.i;
        sc.spaces();
        if (!ampm(sc, p)) sc.i = mark;
        const size_t mark2 = sc.i;
        sc.spaces();
        // A failed zone read may have passed the sign already; going back lets the end test see
        // what was left over.
        if (!zone(sc, p)) sc.i = mark2;
    }
    sc.spaces();
    if (!sc.end()) return false;
    return p.build(DateTimeKind::Unspecified, out);
}

// Follows the format from left to right. Characters that are not field letters must match the text
// exactly, spaces and case included, and no text may be left at the end.
bool DateTime::TryParseExact(std::string_view text, std::string_view format, DateTime& out) {
    if (format.size() == 1) {
        std::string_view pattern = standardPattern(format[0]);
        if (!pattern.empty()) format = pattern;
    }
    Scanner sc{text};
    Parsed p;
    bool twoDigitYear = false;
    for (size_t i = 0; i < format.size();) {
        const char ch = format[i];
        const size_t n = runLength(format, i);
        const int fixed = n >= 2 ? 2 : 1;
        bool ok = true;
        switch (ch) {
        case 'y':
            if (n <= 2) {
                ok = sc.number(n == 1 ? 1 : 2, 2, p.year);
                twoDigitYear = true;
            } else {
                // yyy and yyyy both take exactly four digits; a longer run takes as many digits as
                // it has letters.
                ok = sc.number(static_cast<int>(std::max<size_t>(n, 4)), static_cast<int>(std::max<size_t>(n, 4)),
                               p.year);
            }
            break;
        case 'M':
            if (n <= 2)
                ok = sc.number(fixed, 2, p.month);
            else
                ok = (p.month = sc.monthName()) != 0;
            break;
        case 'd':
            if (n <= 2)
                ok = sc.number(fixed, 2, p.day);
            else
                ok = sc.dayName();
            break;
        case 'H':
        case 'h':
            ok = sc.number(fixed, 2, p.hour);
            break;
        case 'm':
            ok = sc.number(fixed, 2, p.minute);
            break;
        case 's':
            ok = sc.number(fixed, 2, p.second);
            break;
        case 'f':
        case 'F': {
            int64_t v;
            int digits;
            const int want = static_cast<int>(std::min<size_t>(n, 7));
            // f needs all its digits, while F accepts fewer or none. The value is then scaled to
            // ticks, so "5" under a single f gives 5000000.
            ok = sc.number(ch == 'f' ? want : 0, want, v, &digits);
            for (int k = digits; k < 7; ++k)
                v *= 10;
            p.fraction = v;
            break;
        }
        case 't':
            ok = ampm(sc, p);
            break;
        case 'K':
        case 'z':
            if (!zone(sc, p)) ok = ch == 'K'; // K may be empty
            break;
        case '\'':
        case '"': {
            size_t close = format.find(ch, i + 1);
            if (close == std::string_view::npos) close = format.size();
            std::string_view lit = format.substr(i + 1, close - i - 1);
            // After a mismatch the cursor may be past the end of the text, so the return must come
            // before any further read. This case sets i itself and skips the shared step after the
            // switch.
            ok = sc.s.substr(sc.i, lit.size()) == lit;
            sc.i += lit.size();
            i = close + 1;
            if (!ok) return false;
            continue;
        }
        case '\\':
            if (i + 1 < format.size()) ok = sc.eat(format[i + 1]);
            i += 2;
            if (!ok) return false;
            continue;
        case '%':
            ++i;
            continue;
        default:
            for (size_t k = 0; k < n && ok; ++k)
                ok = sc.eat(ch);
            break;
        }
        if (!ok) return false;
        i += n;
    }
    if (!sc.end()) return false;
    // 00 to 29 become 2000 to 2029, and 30 to 99 become 1930 to 1999.
    if (twoDigitYear) p.year += p.year <= 29 ? 2000 : 1900;
    // A 24-hour field with AM/PM: a PM text with 13..23 stays as it is.
    if (p.ampm >= 0 && p.hour > 12 && p.ampm == 1) p.ampm = -1;
    return p.build(DateTimeKind::Unspecified, out);
}

bool DateTime::TryParseHttpDate(std::string_view text, DateTime& out) {
    Scanner sc{text};
    Parsed p;
    sc.spaces();
    if (!sc.dayName()) return false;
    if (sc.eat(',')) {
        // "Sun, 06 Nov 1994 08:49:37 GMT" or "Sunday, 06-Nov-94 08:49:37 GMT"
        sc.spaces();
        if (!sc.number(1, 2, p.day)) return false;
        // The separators must agree: a dash before the month calls for one after it, and a space
        // for a space.
        const bool dashed = sc.eat('-');
        if (!dashed && sc.spaces() == 0) return false;
        if ((p.month = sc.monthName()) == 0) return false;
        if (dashed ? !sc.eat('-') : sc.spaces() == 0) return false;
        int digits;
        if (!sc.number(2, 4, p.year, &digits) || digits == 3) return false;
        if (digits == 2) {
            // Two-digit years: the latest year not more than 50 years ahead.
            const int64_t now = Clock::UtcNow().Year();
            p.year += now - now % 100;
            // With the clock in 2024, 94 first becomes 2094, which is beyond 2074 and so drops to
            // 1994, while 60 stays 2060. The year comes from Clock, so a fixed time governs this
            // too.
            if (p.year > now + 50) p.year -= 100;
        }
        if (sc.spaces() == 0) return false;
        if (!sc.number(2, 2, p.hour) || !sc.eat(':') || !sc.number(2, 2, p.minute) || !sc.eat(':') ||
            !sc.number(2, 2, p.second))
            return false;
        sc.spaces();
        if (!zone(sc, p)) return false;
    } else {
        // asctime: "Sun Nov  6 08:49:37 1994"
        if (sc.spaces() == 0 || (p.month = sc.monthName()) == 0 || sc.spaces() == 0) return false;
        if (!sc.number(1, 2, p.day) || sc.spaces() == 0) return false;
        if (!sc.number(2, 2, p.hour) || !sc.eat(':') || !sc.number(2, 2, p.minute) || !sc.eat(':') ||
            !sc.number(2, 2, p.second))
            return false;
        if (sc.spaces() == 0 || !sc.number(4, 4, p.year)) return false;
        // This form carries no zone, so the time is taken as UTC.
        p.offsetMinutes = 0;
    }
    sc.spaces();
    if (!sc.end()) return false;
    return p.build(DateTimeKind::Utc, out);
}

// ---- Clock

DateTime Clock::UtcNow() {
    ClockState& s = clockState();
    std::lock_guard lock(s.mutex);
    // The advance applies to a fixed time as well, and a fixed clock moves only through it.
    const int64_t base = s.fixedUtc ? *s.fixedUtc : systemUtcTicks();
    return DateTime(saturatingAdd(base, s.advance), DateTimeKind::Utc);
}

DateTime Clock::Now() {
    // The instant is read once so that time and offset belong together. UtcNow has released the
    // mutex by the time LocalOffsetAt locks it, which is needed because std::mutex is not
    // recursive.
    const DateTime utc = UtcNow();
    return DateTime(saturatingAdd(utc.ticks, LocalOffsetAt(utc).ticks), DateTimeKind::Local);
}

TimeSpan Clock::LocalOffset() {
    return LocalOffsetAt(UtcNow());
}

TimeSpan Clock::LocalOffsetAt(DateTime utc) {
    {
        // The inner block releases the lock before the time zone look-up. An override holds for
        // every instant, so daylight saving plays no part while it is set.
        ClockState& s = clockState();
        std::lock_guard lock(s.mutex);
        if (s.offsetOverride) return *s.offsetOverride;
    }
    const auto t = static_cast<time_t>(utc.ToUnixSeconds());
    struct tm local {};
    if (!localtime_r(&t, &local)) return TimeSpan();
    // tm_gmtoff is in seconds east of UTC and includes daylight saving at that instant.
    return TimeSpan::FromTicks(static_cast<int64_t>(local.tm_gmtoff) * TimeSpan::TicksPerSecond);
}

// Clearing the advance makes UtcNow return exactly this instant. Only the ticks are kept; the kind
// of utc is not looked at.
void Clock::SetFixedUtc(DateTime utc) {
    ClockState& s = clockState();
    std::lock_guard lock(s.mutex);
    s.fixedUtc = utc.ticks;
    s.advance = 0;
}

// Steps add up until SetFixedUtc or Reset clears them, and a negative span turns the clock back.
void Clock::Advance(TimeSpan span) {
    ClockState& s = clockState();
    std::lock_guard lock(s.mutex);
    s.advance = saturatingAdd(s.advance, span.ticks);
}

void Clock::SetLocalOffsetOverride(std::optional<TimeSpan> offset) {
    ClockState& s = clockState();
    std::lock_guard lock(s.mutex);
    s.offsetOverride = offset;
}

// All three settings go under one lock, so a reader on another thread cannot see a clock that is
// half reset.
void Clock::Reset() {
    ClockState& s = clockState();
    std::lock_guard lock(s.mutex);
    s.fixedUtc.reset();
    s.advance = 0;
    s.offsetOverride.reset();
}

} // namespace engine
