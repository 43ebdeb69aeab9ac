/*
 * Reaches the installed notification service through a ServiceSlot, with a do-nothing service
 * standing in when there is none.
 */
#include "engine/sdk/LocalNotifications.h"

#include "engine/sdk/ServiceSlot.h"

namespace engine {

namespace {

// No service installed: nothing is scheduled, nothing is shown.
class OffLocalNotifications final : public LocalNotifications {
public:
    void RegisterChannel(const NotificationChannel&) override {}
    // Reports success and leaves the error text alone, so callers do not take a switched-off
    // service for a refusal.
    bool Schedule(const LocalNotification&, std::string&) override { return true; }
    void CancelAll() override {}
};

using Slot = ServiceSlot<LocalNotifications, OffLocalNotifications>;

}  // namespace

LocalNotifications& LocalNotifications::Current() {
    return Slot::Current();
}
void LocalNotifications::SetCurrent(std::unique_ptr<LocalNotifications> service) {
    Slot::Set(std::move(service));
}

}  // namespace engine
