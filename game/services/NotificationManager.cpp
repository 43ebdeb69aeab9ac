/*
 * Fills in notification records and passes them to the local-notification service. Initialize
 * stores the icon names and channel id in static fields that later sends read, so it belongs
 * before the first send. The shorter SendNotification adds the stored icons and forwards to the
 * longer one, which does the scheduling and logs a refusal.
 */
#include "game/services/NotificationManager.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/sdk/LocalNotifications.h"

namespace game {

void NotificationManager::Initialize(const std::string& smallIconName, const std::string& largeIconName,
                                     const std::string& notificationChannelName) {
    _smallIconName = smallIconName;
    _largeIconName = largeIconName;
    std::string id = notificationChannelName;
    // Taking each character as unsigned char matters, because tolower is undefined for negative
    // values. "Generic" becomes "generic".
    std::transform(id.begin(), id.end(), id.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    _notificationChannelId = id;
    engine::NotificationChannel channel;
    channel.Id = id;
    channel.Name = notificationChannelName;
    channel.Description = notificationChannelName + " notifications";
    engine::LocalNotifications::Current().RegisterChannel(channel);
}

bool NotificationManager::SendNotification(int id, const std::string& title, const std::string& body,
                                           double fireTime) {
    return SendNotification(id, title, body, fireTime, _smallIconName, _largeIconName);
}

bool NotificationManager::SendNotification(int id, const std::string& title, const std::string& body,
                                           double fireTime, const std::string& smallIconName,
                                           const std::string& largeIconName) {
    engine::LocalNotification n;
    n.Id = id;
    // The channel comes from the stored id even when the caller names its own icons.
    n.ChannelId = _notificationChannelId;
    n.Title = title;
    n.Text = body;
    n.SmallIcon = smallIconName;
    n.LargeIcon = largeIconName;
    n.FireTime = fireTime;
    std::string error;
    if (engine::LocalNotifications::Current().Schedule(n, error)) return true;
    // LocalNotificationManager ignores the returned value, so for its reminders this log entry is
    // the only trace of a refusal.
    engine::Log::Error("Reminder <" + std::to_string(id) + "> was not scheduled: " + error);
    return false;
}

void NotificationManager::CancelAllNotifications() {
    engine::LocalNotifications::Current().CancelAll();
}

}  // namespace game
