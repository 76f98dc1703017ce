/*
 * Supplies the yes-or-no checks behind four badge kinds and gives them to the observer.
 * Registering again replaces the function held for the kind, so RegisterChecks may run more than
 * once.
 */
#include "services/NotificationController.h"

#include "engine/Preferences.h"
#include "engine/Registry.h"
#include "foundation/PlayerInfo.h"
#include "progression/LevelExpManager.h"
#include "progression/TasksManager.h"
#include "services/NotificationsObserver.h"

ENGINE_REGISTER_COMPONENT(NotificationController);

void NotificationController::Awake() {
    RegisterChecks();
}

void NotificationController::RegisterChecks() {
    NotificationsObserver& o = NotificationsObserver::Instance();
    o.RegisterUpdateNotificationValue(NotificationType::AchiementFinished,
                                      [] { return PlayerInfo::Instance().GetAllAchievementAward(); });
    o.RegisterUpdateNotificationValue(NotificationType::TopRunUp, &TopRunHasUp);
    o.RegisterUpdateNotificationValue(NotificationType::TaskReward, &CheckTaskRewardTip);
    o.RegisterUpdateNotificationValue(NotificationType::DialyLandingReward, &DailyLandingPayOut);
}

bool NotificationController::DailyLandingPayOut() {
    PlayerInfo& profile = PlayerInfo::Instance();
    bool today = false;
    // Called for its effect on the profile: its result and today are not used, and it has to come
    // before the claimed flag is read.
    profile.GetDailyLandingDaysInRow(today);
    return !profile.dailyLandingPayedOut();
}

bool NotificationController::CheckTaskRewardTip() {
    PlayerInfo& profile = PlayerInfo::Instance();
    TasksManager& tasks = TasksManager::Instance();
    const auto& paid = profile.taskRewardPayedOut();
    // A finished, unpaid mission counts even while the cool-down is still running.
    for (int i = 0; i < 3; ++i)
        if (tasks.GetTaskInfo(i).complete && static_cast<size_t>(i) < paid.size() && !paid[static_cast<size_t>(i)])
            return true;
    if (!LevelExpManager::Instance().IsCoolingDownOver()) return false;
    // For example, 4 stored and 5 current gives true; with nothing stored, the current set is
    // compared with 0.
    return engine::Preferences::GetInt(TipTaskSetKey, 0) != profile.currentTaskSet();
}
