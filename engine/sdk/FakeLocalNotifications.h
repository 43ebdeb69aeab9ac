#pragma once
// Test double of the local-notification service: keeps the registered channel and the pending
// notifications in memory; `refuse` makes every schedule fail.

#include <vector>

#include "engine/sdk/LocalNotifications.h"

namespace engine {

class FakeLocalNotifications final : public LocalNotifications {
public:
    void RegisterChannel(const NotificationChannel& c) override {
        channel = c;
        ++channelsRegistered;
    }
    bool Schedule(const LocalNotification& n, std::string& error) override {
        if (refuse) {
            error = "refused by the test";
            return false;
        }
        pending.push_back(n);
        return true;
    }
    void CancelAll() override {
        pending.clear();
        ++cancels;
    }

    NotificationChannel channel;
    int channelsRegistered = 0;
    int cancels = 0;
    bool refuse = false;
    std::vector<LocalNotification> pending;
};

}  // namespace engine
