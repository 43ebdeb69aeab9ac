#pragma once
// The device's local-notification service: one channel the game registers, notifications scheduled with
// an explicit id and a fire time on the local clock, and cancelling every notification of the game
// (scheduled or already shown).

#include <memory>
#include <string>

namespace engine {

/// A notification channel as the game registers it.
struct NotificationChannel {
    std::string Id;           // the channel's id (the game uses its name in lower case)
    std::string Name;         // shown in the system's settings
    std::string Description;  // ditto
    int Importance = 3;       // the service's default importance
    bool CanBypassDnd = false;
    bool CanShowBadge = false;
    bool EnableLights = false;
    bool EnableVibration = false;
    int LockScreenVisibility = 0;
};

/// One scheduled notification.
struct LocalNotification {
    int Id = 0;
    std::string ChannelId;
    std::string Title;
    std::string Text;
    std::string SmallIcon;  // icon resource names; empty leaves the service's own
    std::string LargeIcon;
    double FireTime = 0.0;  // local wall-clock seconds since 1970 (DateTime::LocalNow)
};

class LocalNotifications {
public:
    virtual ~LocalNotifications() = default;

    /// The installed service; an off one that drops everything when none is installed.
    static LocalNotifications& Current();
    /// Installs the service the game uses; null turns it off.
    static void SetCurrent(std::unique_ptr<LocalNotifications> service);

    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    /// Schedules a notification; false, with the reason in `error`, when the service refused it.
    virtual bool Schedule(const LocalNotification& notification, std::string& error) = 0;
    /// Removes every scheduled and shown notification of the game.
    virtual void CancelAll() = 0;
};

}  // namespace engine
