#pragma once
// The checks behind the red-dot badge kinds, registered with the observer when the scene object is made.

#include "engine/Component.h"

// Lives on a scene object of the menus.
class NotificationController : public engine::Behaviour {
public:
    void Awake() override;

    // Rolls the sign-in day over first, then: today's reward is not claimed yet.
    static bool DailyLandingPayOut();
    static bool TopRunHasUp() { return false; }
    // An unpaid finished mission; else, once the task-set cool-down is over, a task set not yet looked at.
    static bool CheckTaskRewardTip();
    // Registers every check (also for tests and tools without the scene object).
    static void RegisterChecks();

    // The preference that remembers the task set whose mission popup was opened.
    static constexpr const char* TipTaskSetKey = "TipTaskSet";
};
