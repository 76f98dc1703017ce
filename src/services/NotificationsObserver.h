#pragma once
// The red-dot badges of the menu buttons: one yes/no state per kind, re-evaluated on request, and the badge widgets
// that show them.

#include "engine/Object.h"

#include <functional>
#include <map>
#include <vector>

namespace engine {
class GameObject;
}
class Notification;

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
    // Adds the object's badge widget (once); objects without one are ignored.
    void RegisterNotificationAction(engine::GameObject* go);
    void UnregisterNotificationAction(engine::GameObject* go);

    // Re-evaluates the kind and relights the dots that show it.
    void NotifyNotificationDataChange(NotificationType type);
    void NotifyNotificationDataChange(NotificationType type, bool value);
    // Every kind, every dot.
    void NotifyNotificationDataChange();

    // Re-evaluates the kind through its check; nothing when none is registered.
    void RefreshNotificationData(NotificationType type);
    void SetNotificationInfoValue(NotificationType type, bool value);
    // Relights the dots whose mask holds the kind (pruning destroyed badges).
    void RefreshNotificationListShow(NotificationType type);
    void RefreshNotificationListShow();
    bool GetValueByNotificationType(NotificationType type) const;
    bool GetValueByIndex(int index) const { return GetValueByNotificationType(static_cast<NotificationType>(index)); }

    size_t registeredCount() const { return notifications.size(); }

private:
    NotificationsObserver();
    void RefreshOneNotificationShow(Notification& badge);
    void SetNotificationID(Notification& badge, int id, int order);

    std::map<NotificationType, NotifucationInfo> notificationData;
    std::vector<engine::Ref<Notification>> notifications;
};
