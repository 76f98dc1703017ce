#include "services/NotificationsObserver.h"

NotificationsObserver& NotificationsObserver::Instance() {
    static NotificationsObserver instance;
    return instance;
}

NotificationsObserver::NotificationsObserver() {
    for (int t = 0; t < static_cast<int>(NotificationType::None); ++t)
        notificationData[static_cast<NotificationType>(t)];
}

void NotificationsObserver::RegisterUpdateNotificationValue(NotificationType type, std::function<bool()> func) {
    auto it = notificationData.find(type);
    if (it != notificationData.end()) it->second.updateNotificationValue = std::move(func);
}

void NotificationsObserver::RefreshNotificationData(NotificationType type) {
    auto it = notificationData.find(type);
    if (it != notificationData.end()) it->second.SetValue();
}

void NotificationsObserver::RefreshNotificationListShow(NotificationType) {
    // No badge widget is registered until the menus exist; they light their dots from the values.
}

bool NotificationsObserver::GetValueByNotificationType(NotificationType type) const {
    auto it = notificationData.find(type);
    return it != notificationData.end() && it->second.value;
}
