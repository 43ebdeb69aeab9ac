#pragma once
// The desktop's reminders. A desktop has no service that shows a notification while the program is
// closed, so the pending ones are kept here: while the game runs (in the background too) each is shown
// through the freedesktop notification service (libnotify, loaded then) once its time has come, and they are
// remembered in the key-value store (StoreKey), so a run that ends with reminders pending leaves them on
// record for the next start, which clears them.

#include <functional>
#include <string>
#include <vector>

#include "engine/sdk/LocalNotifications.h"

namespace engine {

class KeyValueStore;

class DesktopLocalNotifications final : public LocalNotifications {
public:
    static constexpr const char* StoreKey = "PendingReminders";
    static constexpr double CheckInterval = 1.0;  // real seconds between two looks at the clock

    /// Shows one notification now; false with the reason in `error`.
    using Shower = std::function<bool(const LocalNotification&, std::string& error)>;

    /// `store` keeps the pending notifications; `show` shows a due one (the notification service when
    /// empty); `closeShown` removes the shown ones (ditto). Installs a per-frame check of the clock.
    explicit DesktopLocalNotifications(KeyValueStore& store, Shower show = {},
                                       std::function<void()> closeShown = {});
    ~DesktopLocalNotifications() override;

    void RegisterChannel(const NotificationChannel& channel) override;
    bool Schedule(const LocalNotification& notification, std::string& error) override;
    void CancelAll() override;

    /// Loads the notification library (libnotify), which is not linked with the program but loaded the
    /// first time a reminder is shown; false (logged) when it is not installed or lacks a function.
    static bool LoadService();

    /// Shows every pending notification whose fire time has passed on the local clock.
    void ShowDue();
    const std::vector<LocalNotification>& Pending() const { return _Pending; }
    const NotificationChannel& Channel() const { return _Channel; }

private:
    void Remember();

    KeyValueStore& _Store;
    Shower _Show;
    std::function<void()> _CloseShown;
    NotificationChannel _Channel;
    std::vector<LocalNotification> _Pending;
    double _NextCheck = 0.0;
    int _SystemToken = 0;
};

}  // namespace engine
