/*
 * Keeps the end of a cool-down as a UTC time in memory and as text in the preferences under
 * prefsKey. The constructor reads the text back, SetFreeTime and ForceCoolingDownOver move the end
 * and store it, and the query methods compare it with the current clock.
 */
#include "foundation/TimeCoolDown.h"

#include "engine/Preferences.h"

#include <cstdlib>

namespace {
// Pads the magnitude and then puts the sign in front: 5 gives "05", -5 gives "-05" and 123 stays
// "123".
std::string twoDigits(int v) {
    std::string digits = std::to_string(std::abs(v));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return v < 0 ? "-" + digits : digits;
}
} // namespace

TimeCoolDown::TimeCoolDown(std::string key, int intervalSeconds) : prefsKey(std::move(key)), interval(intervalSeconds) {
    NextFreeDTime = engine::Clock::UtcNow();
    if (engine::Preferences::HasKey(prefsKey)) {
        engine::DateTime stored;
        if (TryParse(engine::Preferences::GetString(prefsKey), stored)) NextFreeDTime = stored;
    }
}

std::string TimeCoolDown::Format(engine::DateTime t) {
    return t.ToString(kPattern);
}

bool TimeCoolDown::TryParse(const std::string& text, engine::DateTime& out) {
    engine::DateTime parsed;
    if (!engine::DateTime::TryParseExact(text, kPattern, parsed)) return false;
    // The pattern carries no time zone, so the parsed time is marked as UTC to match the clock it
    // is compared with.
    out = parsed.WithKind(engine::DateTimeKind::Utc);
    return true;
}

bool TimeCoolDown::IsCoolingDownOver() const {
    return engine::Clock::UtcNow() > NextFreeDTime;
}

void TimeCoolDown::SetFreeTime() {
    NextFreeDTime = engine::Clock::UtcNow().AddSeconds(interval);
    store();
}

void TimeCoolDown::ForceCoolingDownOver() {
    // One second back, because IsCoolingDownOver needs the current time to be strictly later than
    // the end.
    NextFreeDTime = engine::Clock::UtcNow().AddSeconds(-1);
    store();
}

std::string TimeCoolDown::GetCoolingDownTime2() const {
    const engine::TimeSpan left = NextFreeDTime - engine::Clock::UtcNow();
    return twoDigits(left.Minutes()) + ":" + twoDigits(left.Seconds());
}

std::string TimeCoolDown::GetCoolingDownTime3() const {
    const engine::TimeSpan left = NextFreeDTime - engine::Clock::UtcNow();
    return twoDigits(left.Hours()) + ":" + twoDigits(left.Minutes()) + ":" + twoDigits(left.Seconds());
}

std::string TimeCoolDown::NextFreeTimeStr() const {
    if (!engine::Preferences::HasKey(prefsKey)) return Format(engine::Clock::UtcNow());
    return engine::Preferences::GetString(prefsKey);
}

// Changes the stored text only; NextFreeDTime in memory is not touched.
void TimeCoolDown::SetNextFreeTimeStr(const std::string& text) {
    engine::Preferences::SetString(prefsKey, text);
}

void TimeCoolDown::store() {
    SetNextFreeTimeStr(Format(NextFreeDTime));
}
