#pragma once
// The game's thin layer over the local-notification service: one channel ("Generic", id "generic") and
// the two icon names every reminder carries unless it names its own.

#include <string>

namespace game {

class NotificationManager {
public:
    /// Stores the two icon names and registers the channel `notificationChannelName` (its id is the name
    /// in lower case, its description the name followed by " notifications").
    static void Initialize(const std::string& smallIconName, const std::string& largeIconName,
                           const std::string& notificationChannelName);
    /// Schedules a notification on the channel with the stored icon names, to fire at `fireTime`
    /// (local wall-clock seconds, engine::DateTime); false, logged, when the service refused it.
    static bool SendNotification(int id, const std::string& title, const std::string& body, double fireTime);
    /// The same with the given icon names (an empty name leaves the service's own icon).
    static bool SendNotification(int id, const std::string& title, const std::string& body, double fireTime,
                                 const std::string& smallIconName, const std::string& largeIconName);
    /// Removes every scheduled and shown notification of the game.
    static void CancelAllNotifications();

    static const std::string& ChannelId() { return _notificationChannelId; }

private:
    static inline std::string _smallIconName = "anp_heart";
    static inline std::string _largeIconName = "app_icon";
    static inline std::string _notificationChannelId = "generic";
};

}  // namespace game
