#include "engine/sdk/DesktopLocalNotifications.h"

#include <libnotify/notify.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/scene/GameLoop.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {

namespace {

// The notifications shown through the service in this run, so that cancelling can take them down.
std::vector<NotifyNotification*>& Shown() {
    static std::vector<NotifyNotification*> shown;
    return shown;
}

bool ShowThroughService(const LocalNotification& n, std::string& error) {
    if (!notify_is_initted() && !notify_init("Spot the Difference")) {
        error = "the notification service could not be reached";
        return false;
    }
    NotifyNotification* shown = notify_notification_new(n.Title.c_str(), n.Text.c_str(),
                                                        n.LargeIcon.empty() ? nullptr : n.LargeIcon.c_str());
    notify_notification_set_urgency(shown, NOTIFY_URGENCY_NORMAL);
    GError* failure = nullptr;
    if (!notify_notification_show(shown, &failure)) {
        error = failure && failure->message ? failure->message : "the notification service refused it";
        g_clear_error(&failure);
        g_object_unref(shown);
        return false;
    }
    Shown().push_back(shown);
    return true;
}

void CloseThroughService() {
    for (NotifyNotification* shown : Shown()) {
        notify_notification_close(shown, nullptr);
        g_object_unref(shown);
    }
    Shown().clear();
}

nlohmann::json ToJson(const LocalNotification& n) {
    return {{"id", n.Id},
            {"channel", n.ChannelId},
            {"title", n.Title},
            {"text", n.Text},
            {"small_icon", n.SmallIcon},
            {"large_icon", n.LargeIcon},
            {"fire_time", n.FireTime}};
}

}  // namespace

DesktopLocalNotifications::DesktopLocalNotifications(KeyValueStore& store, Shower show,
                                                     std::function<void()> closeShown)
    : _Store(store),
      _Show(show ? std::move(show) : Shower(ShowThroughService)),
      _CloseShown(closeShown ? std::move(closeShown) : std::function<void()>(CloseThroughService)) {
    const std::string text = _Store.GetString(StoreKey);
    if (!text.empty()) {
        const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        if (!doc.is_array()) {
            Log::Warning(std::string("The stored reminders <") + StoreKey +
                         "> are unreadable and were dropped");
        } else {
            for (const nlohmann::json& item : doc) {
                if (!item.is_object()) continue;
                LocalNotification n;
                n.Id = item.value("id", 0);
                n.ChannelId = item.value("channel", "");
                n.Title = item.value("title", "");
                n.Text = item.value("text", "");
                n.SmallIcon = item.value("small_icon", "");
                n.LargeIcon = item.value("large_icon", "");
                n.FireTime = item.value("fire_time", 0.0);
                _Pending.push_back(std::move(n));
            }
            if (!_Pending.empty())
                Log::Info(std::to_string(_Pending.size()) +
                          " reminders were pending when the game last closed");
        }
    }
    _SystemToken = GameLoop::AddSystem(FramePhase::EarlyUpdate, [this] {
        const double now = DateTime::MonotonicSeconds();
        if (now < _NextCheck) return;
        _NextCheck = now + CheckInterval;
        ShowDue();
    });
}

DesktopLocalNotifications::~DesktopLocalNotifications() {
    GameLoop::RemoveSystem(_SystemToken);
}

void DesktopLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    _Channel = channel;
}

bool DesktopLocalNotifications::Schedule(const LocalNotification& notification, std::string& error) {
    if (!_Channel.Id.empty() && notification.ChannelId != _Channel.Id) {
        error = "no channel <" + notification.ChannelId + "> was registered";
        return false;
    }
    std::erase_if(_Pending, [&](const LocalNotification& n) { return n.Id == notification.Id; });
    _Pending.push_back(notification);
    Remember();
    return true;
}

void DesktopLocalNotifications::CancelAll() {
    _CloseShown();
    if (_Pending.empty() && !_Store.HasKey(StoreKey)) return;
    _Pending.clear();
    Remember();
}

void DesktopLocalNotifications::ShowDue() {
    if (_Pending.empty()) return;
    const double now = DateTime::LocalNow();
    bool changed = false;
    for (auto it = _Pending.begin(); it != _Pending.end();) {
        if (it->FireTime > now) {
            ++it;
            continue;
        }
        std::string error;
        if (!_Show(*it, error))
            Log::Error("Reminder <" + std::to_string(it->Id) + "> could not be shown: " + error);
        it = _Pending.erase(it);
        changed = true;
    }
    if (changed) Remember();
}

void DesktopLocalNotifications::Remember() {
    if (_Pending.empty()) {
        _Store.DeleteKey(StoreKey);
    } else {
        nlohmann::json doc = nlohmann::json::array();
        for (const LocalNotification& n : _Pending) doc.push_back(ToJson(n));
        _Store.SetString(StoreKey, doc.dump());
    }
    if (!_Store.Flush()) Log::Warning("The pending reminders could not be saved");
}

}  // namespace engine
