// The profile's time-based counters: daily sign-in, online time, lottery spins and the game-over offers.
// The sign-in streak compares local days of the year; every other day test compares dates in universal time.

#include "foundation/PlayerInfo.h"

#include "progression/DailyLandingAwards.h"
#include "progression/FreeRewardManager.h"
#include "progression/TasksManager.h"
#include "services/NotificationsObserver.h"

#include <algorithm>
#include <cstdio>

namespace {
// Whole days between the calendar dates of two times (23:59 and 00:01 of the next date are one day apart).
int daysBetweenDates(engine::DateTime from, engine::DateTime to) {
    // Negative when the second date is the earlier one; CheckOnlineNewDayOpen tests for any
    // nonzero value, so a clock set back to an earlier date also starts a new day.
    return (to.Date() - from.Date()).Days();
}

int saturate(int64_t v) {
    return static_cast<int>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
} // namespace

// ---- Daily sign-in ----

int PlayerInfo::GetDailyLandingDaysInRow(bool& isToday) {
    // On a day without a payout this also clears both claim flags, so it is more than a query.
    // ReceiveDailyLandingPayout trusts those flags and does not look at the day, so this has to
    // run before the first claim of a new day. The streak index is returned unchanged.
    isToday = engine::Clock::Now().DayOfYear() == _dailyLandingLastPayoutDayOfYear;
    if (!isToday) {
        _dailyLandingPayedOut = false;
        _dailyLandingDoublePayedOut = false;
        _dirty = true;
    }
    return _dailyLandingInRow;
}

// Pays the award at the streak index once (1) or doubled (2), or doubles one already paid. Any
// other multiple, an empty table or a repeated claim returns without using the callback.
void PlayerInfo::ReceiveDailyLandingPayout(int multiple, std::function<void()> callback) {
    const std::vector<DailyLandingAward>& awards = DailyLandingAwards::awards;
    const int n = static_cast<int>(awards.size());
    if (n == 0) {
        LogWarning("The daily sign-in table is empty; no reward was paid");
        return;
    }
    // A streak index saved with a longer table is read within the current one.
    const int row = ((_dailyLandingInRow % n) + n) % n;
    DailyLandingAward award;
    if (multiple == 2) {
        if (_dailyLandingDoublePayedOut) return;
        if (_dailyLandingPayedOut) {
            // The doubling of the reward just paid: the same award once more.
            award = awards[static_cast<size_t>((row + n - 1) % n)];
            _dailyLandingDoublePayedOut = true;
            _dirty = true;
            FreeRewardManager::Instance().SetFreeRewardType(award, std::move(callback));
            // Returns before the task progress below, so doubling does not count as a second
            // sign-in.
            return;
        }
        award = awards[static_cast<size_t>(row)];
        // Doubled in 64 bits and capped, so a large amount cannot overflow.
        award.Amount = saturate(int64_t{award.Amount} * 2);
        _dailyLandingLastPayoutDayOfYear = engine::Clock::Now().DayOfYear();
        _dailyLandingPayedOut = true;
        _dailyLandingDoublePayedOut = true;
        // The streak wraps: with 7 awards, claiming index 6 leads back to 0.
        _dailyLandingInRow = (row + 1) % n;
    } else if (multiple == 1) {
        if (_dailyLandingPayedOut) return;
        award = awards[static_cast<size_t>(row)];
        _dailyLandingLastPayoutDayOfYear = engine::Clock::Now().DayOfYear();
        _dailyLandingPayedOut = true;
        _dailyLandingInRow = (row + 1) % n;
    } else {
        return;
    }
    _dirty = true;
    // The claim is recorded before the reward is handed over, so code run from there already finds
    // it claimed.
    FreeRewardManager::Instance().SetFreeRewardType(award, std::move(callback));
    TasksManager& tasks = TasksManager::Instance();
    tasks.PlayerDidThis(TaskTarget::DailyQuests, 1, -1);
    tasks.PlayerDidThis(TaskTarget::DailyQuestInRow, 1, -1);
    RefreshBadge(static_cast<int>(NotificationType::DialyLandingReward));
}

void PlayerInfo::InitDailyLanding() {
    _dailyLandingPayedOut = false;
    _dailyLandingDoublePayedOut = false;
}

void PlayerInfo::SetDailyLandingDoublePayedOut() {
    _dailyLandingDoublePayedOut = true;
    _dirty = true;
}

void PlayerInfo::CheckIfWeShouldRemoveProgressForDailyQuestInRow() {
    bool isToday = false;
    const int row = Instance().GetDailyLandingDaysInRow(isToday);
    // Index 0 with nothing paid today means that the streak is at its start, so the task's
    // progress in a row is dropped too.
    if (row == 0 && !isToday) TasksManager::Instance().RemoveProgressForThis(TaskTarget::DailyQuestInRow);
}

// ---- Online time ----

void PlayerInfo::CalcOnlineTotalSeconds() {
    // Adds the whole seconds since the last call and moves the start forward by the same amount.
    // After 2.7 seconds it adds 2 and leaves 0.7 for later.
    const engine::DateTime now = engine::Clock::UtcNow();
    const int64_t s = (now - _openAppInNewDayStartDateTime).ticks / engine::TimeSpan::TicksPerSecond;
    // Less than a second has passed, or the clock went back; the start stays where it is.
    if (s <= 0) return;
    const engine::DateTime from = _openAppInNewDayStartDateTime;
    // The fraction of a second stays counted toward the next call.
    _openAppInNewDayStartDateTime = from.AddTicks(s * engine::TimeSpan::TicksPerSecond);
    if (daysBetweenDates(from, _openAppInNewDayStartDateTime) != 0) {
        // Midnight passed while the game ran: the new day counts from midnight with its rewards unclaimed, as
        // the next start would otherwise see the same day and never reset it.
        const engine::TimeSpan sinceMidnight = _openAppInNewDayStartDateTime - _openAppInNewDayStartDateTime.Date();
        _onlineTotalSeconds = saturate(sinceMidnight.ticks / engine::TimeSpan::TicksPerSecond);
        std::fill(_onlineRewardPayedOut.begin(), _onlineRewardPayedOut.end(), false);
    } else {
        _onlineTotalSeconds = saturate(int64_t{_onlineTotalSeconds} + s);
    }
    _dirty = true;
}

int PlayerInfo::GetOnlineTime() {
    CalcOnlineTotalSeconds();
    return _onlineTotalSeconds;
}

// Restarts the measuring from now, so time between the previous start and this call is not counted
// as online. Call it before CalcOnlineTotalSeconds when play begins, or that gap would be added.
void PlayerInfo::CheckOnlineNewDayOpen() {
    const engine::DateTime now = engine::Clock::UtcNow();
    const int d = daysBetweenDates(_openAppInNewDayStartDateTime, now);
    _openAppInNewDayStartDateTime = now;
    if (d != 0) {
        _onlineTotalSeconds = 0;
        std::fill(_onlineRewardPayedOut.begin(), _onlineRewardPayedOut.end(), false);
    }
}

bool PlayerInfo::GetOnlineZonePayedOut(int index) const {
    // The index must fit both the zone count and the actual list, so a shorter list reads as
    // unclaimed instead of being read past its end.
    if (index < 0 || index >= OnlineZoneCount || static_cast<size_t>(index) >= _onlineRewardPayedOut.size())
        return false;
    return _onlineRewardPayedOut[static_cast<size_t>(index)];
}

void PlayerInfo::SetOnlineZonePayedOut(int index, bool value) {
    if (index < 0 || index >= OnlineZoneCount || static_cast<size_t>(index) >= _onlineRewardPayedOut.size()) return;
    // A claim that is not saved could be claimed again after a restart.
    if (_onlineRewardPayedOut[static_cast<size_t>(index)] != value) _dirty = true;
    _onlineRewardPayedOut[static_cast<size_t>(index)] = value;
}

bool PlayerInfo::AllOnlineZonePayedOut() const {
    // std::all_of gives true for an empty list.
    return std::all_of(_onlineRewardPayedOut.begin(), _onlineRewardPayedOut.end(), [](bool b) { return b; });
}

// ---- Lottery spins ----

bool PlayerInfo::CheckIfLotteryCanFree() {
    // Despite its name, the stored time is when the next free spin is due. Once it has passed, the
    // count is set to 1, not increased, so waiting longer does not pile up spins.
    if (engine::Clock::UtcNow() > _lastLotteryFreeDateTime) {
        _lotteryFreeRemainCount = 1;
        return true;
    }
    return _lotteryFreeRemainCount > 0;
}

void PlayerInfo::UseLotteryFree() {
    _lotteryFreeRemainCount -= 1;
    // The wait starts when the last free spin is used: at 10:00, the next is due after 14:00.
    if (_lotteryFreeRemainCount <= 0) _lastLotteryFreeDateTime = engine::Clock::UtcNow().AddHours(4);
}

std::string PlayerInfo::LotteryFreeTimeSpan() const {
    const engine::TimeSpan left = _lastLotteryFreeDateTime - engine::Clock::UtcNow();
    auto d2 = [](int v) {
        char buf[16];
        // The minus sign is written apart because "%02d" counts it in the width: -5 would give
        // "-5" instead of "-05".
        std::snprintf(buf, sizeof buf, v < 0 ? "-%02d" : "%02d", v < 0 ? -v : v);
        return std::string(buf);
    };
    return d2(left.Hours()) + ":" + d2(left.Minutes()) + ":" + d2(left.Seconds());
}

bool PlayerInfo::CheckIfLotteryCanWatchFreeView() {
    const engine::DateTime now = engine::Clock::UtcNow();
    // The first check on another date grants 2 views and stores that date, so later checks that
    // day rely on what is left.
    if (now.Date() != _lastLotteryFreeViewDateTime.Date()) {
        _lastLotteryFreeViewDateTime = now;
        _lotteryWatchViewRemainCount = 2;
        return true;
    }
    return _lotteryWatchViewRemainCount > 0;
}

void PlayerInfo::UseLotteryWatchView() {
    _lotteryWatchViewRemainCount -= 1;
}

// ---- Game-over offers ----

bool PlayerInfo::CheckGameoverUITry() {
    const engine::DateTime now = engine::Clock::UtcNow();
    // From the day after the stored time there are 3 tries again. The time itself moves only in
    // ShowGameoverUITry, so repeated checks before a showing give the same answer.
    if (daysBetweenDates(_gameoverUITryNextTime, now) >= 1) {
        _gameoverUITryCount = 3;
        return true;
    }
    return now > _gameoverUITryNextTime && _gameoverUITryCount > 0;
}

void PlayerInfo::ShowGameoverUITry() {
    // After a showing at 12:00, a check at 12:03 fails and one at 12:06 passes if tries remain.
    _gameoverUITryNextTime = engine::Clock::UtcNow().AddMinutes(5);
    _gameoverUITryCount -= 1;
    _dirty = true;
}

// Picks the coin multiplier from the offers declined today and the coins earned: more refusals
// raise it, larger sums lower it. The first call on another date clears both counters and returns
// 2.
int PlayerInfo::CheckGameOverDoubleCoinViewRate(int coins) {
    const engine::DateTime now = engine::Clock::UtcNow();
    if (now.Date() != _lastGameOverDoubleCoinViewDate.Date()) {
        _lastGameOverDoubleCoinViewDate = now;
        _donotClickGameOverDoubleCoinViewCount = 0;
        _gameOverDoubleCoinViewCycleCount = 0;
        return 2;
    }
    // After two calls to ResetGameOverDoubleCoinViewRate in a day, the rate stays at 2.
    if (_gameOverDoubleCoinViewCycleCount > 1) return 2;
    const int declined = _donotClickGameOverDoubleCoinViewCount;
    if (declined <= 0) return 2;
    if (declined == 1) return 3;
    // The limits differ at exactly 500 coins: the second refusal gives 3 there, while the third
    // gives 10. From the third on, 501 to 1500 coins give 5 and more give 3.
    if (declined == 2) return coins < 500 ? 5 : 3;
    if (coins <= 500) return 10;
    return coins <= 1500 ? 5 : 3;
}

void PlayerInfo::ResetGameOverDoubleCoinViewRate() {
    _donotClickGameOverDoubleCoinViewCount = 0;
    _gameOverDoubleCoinViewCycleCount += 1;
}

void PlayerInfo::DonotClickDoubleCoinView() {
    _donotClickGameOverDoubleCoinViewCount += 1;
}

void PlayerInfo::UpdateGameOverDoubleCoinsShowCount() {
    // Shifts the counts one day back, oldest first so that none is overwritten before it is
    // copied: 4, 5, 6 becomes 5, 6, 0.
    _gameOverDoubleCoinsShowCountOneDay = _gameOverDoubleCoinsShowCountTwoDay;
    _gameOverDoubleCoinsShowCountTwoDay = _gameOverDoubleCoinsShowCountLastDay;
    _gameOverDoubleCoinsShowCountLastDay = 0;
}

void PlayerInfo::CheckGameOverDoubleCoinsSpanDays() {
    const engine::DateTime now = engine::Clock::UtcNow();
    // Measured before the date is replaced, so a second call on the same date gives 0 and leaves
    // the counts alone.
    const int d = daysBetweenDates(_lastGameOverDoubleCoinsDateTime, now);
    _lastGameOverDoubleCoinsDateTime = now;
    if (d == 2) {
        UpdateGameOverDoubleCoinsShowCount();
    } else if (d == 3) {
        _gameOverDoubleCoinsShowCountOneDay = _gameOverDoubleCoinsShowCountTwoDay;
        _gameOverDoubleCoinsShowCountTwoDay = 0;
        _gameOverDoubleCoinsShowCountLastDay = 0;
    } else if (d >= 4) {
        _gameOverDoubleCoinsShowCountOneDay = 0;
        _gameOverDoubleCoinsShowCountTwoDay = 0;
        _gameOverDoubleCoinsShowCountLastDay = 0;
    }
}

int PlayerInfo::LastThreeDaysGameOverDoubleCoinsCount() const {
    // Widening the first term makes the whole sum 64-bit, so it is capped instead of overflowing.
    return saturate(int64_t{_gameOverDoubleCoinsShowCountOneDay} + _gameOverDoubleCoinsShowCountTwoDay +
                    _gameOverDoubleCoinsShowCountLastDay);
}

int PlayerInfo::UpdateSpanDays() const {
    // Counts calendar dates, not full 24-hour periods, and is negative if the stored date lies
    // ahead.
    return daysBetweenDates(_updateDateTime, engine::Clock::UtcNow());
}
