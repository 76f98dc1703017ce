/*
 * Keeps one yes-or-no value per badge kind and a list of registered badges, and sets the dots from
 * them. A notify call first updates the value, through the kind's entry or from the caller, then
 * walks the badges and sets the dots whose mask holds that kind. Kind t is bit 1 << t of a mask. A
 * badge may be gone while its entry is still listed, so the walks drop empty entries as they meet
 * them.
 */
#include "services/NotificationsObserver.h"

#include "engine/GameObject.h"
#include "services/Notification.h"

#include <algorithm>

NotificationsObserver& NotificationsObserver::Instance() {
    static NotificationsObserver instance;
    return instance;
}

// Gives each kind below None its entry up front; the other methods look entries up with find and
// ignore a kind that has none.
NotificationsObserver::NotificationsObserver() {
    for (int t = 0; t < static_cast<int>(NotificationType::None); ++t)
        notificationData[static_cast<NotificationType>(t)];
}

void NotificationsObserver::RegisterUpdateNotificationValue(NotificationType type, std::function<bool()> func) {
    auto it = notificationData.find(type);
    if (it != notificationData.end()) it->second.updateNotificationValue = std::move(func);
}

// Registering sets no dots; they keep their state until the next refresh.
void NotificationsObserver::RegisterNotificationAction(engine::GameObject* go) {
    Notification* badge = go ? go->GetComponent<Notification>() : nullptr;
    if (!badge) return;
    if (std::any_of(notifications.begin(), notifications.end(), [badge](const auto& n) { return n.get() == badge; }))
        return;
    notifications.emplace_back(badge);
}

// Also drops entries whose badge is gone, even when go is null.
void NotificationsObserver::UnregisterNotificationAction(engine::GameObject* go) {
    Notification* badge = go ? go->GetComponent<Notification>() : nullptr;
    std::erase_if(notifications, [badge](const auto& n) { return !n || n.get() == badge; });
}

void NotificationsObserver::NotifyNotificationDataChange(NotificationType type) {
    RefreshNotificationData(type);
    RefreshNotificationListShow(type);
}

// Takes the value as given, without running the kind's check.
void NotificationsObserver::NotifyNotificationDataChange(NotificationType type, bool value) {
    SetNotificationInfoValue(type, value);
    RefreshNotificationListShow(type);
}

// The values are all updated before a dot is set, because one dot can combine several kinds.
void NotificationsObserver::NotifyNotificationDataChange() {
    for (auto& [type, info] : notificationData)
        info.SetValue();
    RefreshNotificationListShow();
}

void NotificationsObserver::RefreshNotificationData(NotificationType type) {
    auto it = notificationData.find(type);
    if (it != notificationData.end()) it->second.SetValue();
}

void NotificationsObserver::SetNotificationInfoValue(NotificationType type, bool value) {
    auto it = notificationData.find(type);
    if (it != notificationData.end()) it->second.value = value;
}

void NotificationsObserver::RefreshNotificationListShow(NotificationType type) {
    if (type == NotificationType::None) return;
    const int bit = 1 << static_cast<int>(type);
    // From the last to the first, so that pruning does not skip a badge.
    for (size_t i = notifications.size(); i-- > 0;) {
        Notification* badge = notifications[i].get();
        if (!badge) {
            notifications.erase(notifications.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        const std::vector<int>& ids = badge->GetIds();
        for (size_t k = 0; k < ids.size(); ++k)
            if (ids[k] & bit) SetNotificationID(*badge, ids[k], static_cast<int>(k));
    }
}

void NotificationsObserver::RefreshNotificationListShow() {
    for (size_t i = notifications.size(); i-- > 0;) {
        Notification* badge = notifications[i].get();
        if (!badge) {
            notifications.erase(notifications.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        RefreshOneNotificationShow(*badge);
    }
}

void NotificationsObserver::RefreshOneNotificationShow(Notification& badge) {
    const std::vector<int>& ids = badge.GetIds();
    for (size_t k = 0; k < ids.size(); ++k)
        SetNotificationID(badge, ids[k], static_cast<int>(k));
}

// A dot is lit when at least one kind in its mask is true, so it is worked out from all kinds and
// not just the one that changed. With mask 5, which holds kinds 0 and 2, kind 2 turning false
// leaves the dot lit while kind 0 is true.
void NotificationsObserver::SetNotificationID(Notification& badge, int id, int order) {
    bool lit = false;
    for (const auto& [type, info] : notificationData)
        if ((id & (1 << static_cast<int>(type))) && info.value) lit = true;
    badge.SetNotification(order, lit);
}

// Reads the stored value without a fresh check; false for a kind without an entry.
bool NotificationsObserver::GetValueByNotificationType(NotificationType type) const {
    auto it = notificationData.find(type);
    return it != notificationData.end() && it->second.value;
}
