#pragma once
// The red-dot badges of the menu buttons: one yes/no state per kind, re-evaluated on request.

#include <functional>
#include <map>

// Kinds of badge; each is one bit of a badge widget's masks.
enum class NotificationType {
    AchiementFinished = 0,
    DialyLandingReward = 1,
    TopRunUp = 2,
    CharacterCanUnlock = 3,
    ShopFreeChest = 4,
    TaskReward = 5,
    None = 6,
};

// The state of one badge kind.
struct NotifucationInfo {
    std::function<bool()> updateNotificationValue;
    bool value = false;
    void SetValue() {
        if (updateNotificationValue) value = updateNotificationValue();
    }
};

// The single observer of the badge kinds.
class NotificationsObserver {
public:
    static NotificationsObserver& Instance();

    // Sets (replaces) the check of a kind.
    void RegisterUpdateNotificationValue(NotificationType type, std::function<bool()> func);
    // Re-evaluates the kind through its check; nothing when none is registered.
    void RefreshNotificationData(NotificationType type);
    // Redraws every badge of that kind (the badge widgets register with the menus).
    void RefreshNotificationListShow(NotificationType type);
    bool GetValueByNotificationType(NotificationType type) const;

private:
    NotificationsObserver();
    std::map<NotificationType, NotifucationInfo> notificationData;
};
