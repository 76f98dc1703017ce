/*
 * Turns server seconds into UTC dates and derives from them the ranking week's key and the
 * countdown to its end. The ranking paths count weeks from Monday, and the countdown text is built
 * from the remaining span.
 */
#include "foundation/DateManager.h"

#include "foundation/LanguageKey.h"
#include "foundation/RealTimeTracker.h"
#include "foundation/Strings.h"

namespace {

// The sign is set aside before padding, so -5 becomes "-05"; longer numbers keep all their digits.
std::string twoDigits(int v) {
    std::string s = std::to_string(v < 0 ? -v : v);
    if (s.size() < 2) s.insert(0, 2 - s.size(), '0');
    return v < 0 ? "-" + s : s;
}

// Weekday number counted from Monday (0..6) or, with fromSunday, from Sunday.
int weekday(engine::DateTime d, bool fromSunday) {
    const int sundayBased = d.DayOfWeek();
    // Moves Sunday from 0 to 6 and Monday from 1 to 0.
    return fromSunday ? sundayBased : (sundayBased + 6) % 7;
}

} // namespace

engine::DateTime DateManager::TranslateServeTimeStampToDateTime(int64_t timeStamp) {
    return engine::DateTime(1970, 1, 1, 0, 0, 0, 0, engine::DateTimeKind::Utc)
        .AddSeconds(static_cast<double>(timeStamp));
}

std::string DateManager::CalcWeekRankString(int64_t time) {
    return CalcWeekRankString(TranslateServeTimeStampToDateTime(time));
}

std::string DateManager::CalcWeekRankString(engine::DateTime now) {
    const engine::DateTime last(now.Year(), 12, 31, 0, 0, 0, 0, now.kind);
    const int b = last.DayOfWeek();
    const int c = (last - now).Days(); // whole days, truncated toward zero
    // For 30 December 2025 at 00:00, b is 3 (Wednesday) and c is 1, giving "2213_202601". When the
    // year ends on a Sunday, b is 0 and this branch is not taken.
    if (c < b) return std::string(APP_ID) + "_" + std::to_string(now.Year() + 1) + "01";
    return std::string(APP_ID) + "_" + std::to_string(now.Year()) + twoDigits(CalcWeekOfYear(now, false));
}

int DateManager::CalcWeekOfYear(engine::DateTime date, bool fremdness) {
    const engine::DateTime first(date.Year(), 1, 1, 0, 0, 0, 0, date.kind);
    // Adds the days of the first week that fall before 1 January, then rounds up. In 2025 that is
    // 2, so 5 January gives 7 and week 1, 6 January gives 8 and week 2.
    const int n = date.DayOfYear() + weekday(first, fremdness);
    return (n + 6) / 7;
}

engine::TimeSpan DateManager::CalcRemainTimeToWeekend(engine::DateTime date, bool fremdness) {
    const int w = weekday(date, fremdness);
    // Wednesday 18:00 leaves 4 days 6 hours; Monday 00:00 leaves a full 7 days.
    return date.Date().AddDays(7 - w) - date;
}

engine::TimeSpan DateManager::CalcRemainTimeToWeekend(int64_t ticks, float time) {
    // ticks holds seconds; the real time passed since the stamp was taken is added to it.
    const engine::DateTime date =
        TranslateServeTimeStampToDateTime(ticks).AddSeconds(static_cast<double>(RealTimeTracker::time() - time));
    return CalcRemainTimeToWeekend(date, false);
}

std::string DateManager::RemainTimeToString(engine::TimeSpan span) {
    // Each part is tested because a span of minus one hour has 0 days.
    if (span.Days() < 0 || span.Hours() < 0 || span.Minutes() < 0 || span.Seconds() < 0) return {};
    const int hours = span.Days() * 24 + span.Hours();
    return std::to_string(hours) + ":" + twoDigits(span.Minutes()) + ":" + twoDigits(span.Seconds()) + " " +
           Strings::Get(LanguageKey::UI_SCREEN_RANK_LEFT);
}

std::string DateManager::TopRunRemainTimeToString(int64_t ticks, float time) {
    return RemainTimeToString(CalcRemainTimeToWeekend(ticks, time));
}
