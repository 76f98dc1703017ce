#pragma once
// Dates from server time stamps, the key of the current ranking week and the time left until that week ends.

#include "engine/Clock.h"

#include <cstdint>
#include <string>

class DateManager {
public:
    // The prefix of week keys.
    static constexpr const char* APP_ID = "2213";

    // 1970-01-01 00:00:00 (UTC) plus timeStamp seconds.
    static engine::DateTime TranslateServeTimeStampToDateTime(int64_t timeStamp);
    // "2213_" + year + two-digit week; the days after the last Monday of a year count as week 1 of the next.
    static std::string CalcWeekRankString(int64_t time);
    static std::string CalcWeekRankString(engine::DateTime now);
    // The week within the year, weeks starting on Monday (fremdness false) or Sunday (true).
    static int CalcWeekOfYear(engine::DateTime date, bool fremdness);
    // Until the next Monday 00:00 (Sunday 00:00 when counting from Sunday).
    static engine::TimeSpan CalcRemainTimeToWeekend(engine::DateTime date, bool fremdness);
    // The same from a server stamp taken at real time `time` since application start.
    static engine::TimeSpan CalcRemainTimeToWeekend(int64_t ticks, float time);
    // "hours:MM:SS" and the caption of the ranking screen; empty when the span is negative.
    static std::string TopRunRemainTimeToString(int64_t ticks, float time);
    static std::string RemainTimeToString(engine::TimeSpan span);
};
