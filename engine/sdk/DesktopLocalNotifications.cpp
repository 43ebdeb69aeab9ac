/*
 * Keeps a list of pending reminders and mirrors it in the key-value store after a change, so that
 * the two agree. A frame system looks at the list about once a second and hands due entries to a
 * replaceable show function, by default the libnotify one. Notifications shown that way stay in a
 * separate list, which cancelling closes and releases. The list and the shown notifications are
 * used without locks, so calls belong on the thread that runs the frame loop.
 */
#include "engine/sdk/DesktopLocalNotifications.h"

#include <dlfcn.h>
#include <libnotify/notify.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <type_traits>

#include "engine/core/DateTime.h"
#include "engine/core/Log.h"
#include "engine/scene/GameLoop.h"
#include "engine/storage/KeyValueStore.h"

namespace engine {

namespace {

// libnotify, loaded the first time a reminder is shown rather than with the program: it brings GLib,
// GIO and D-Bus with it, and loading those at every start would hold up the title for a service most
// runs never use. The headers give the functions' types, so a changed signature is a compile error.
struct NotifyLibrary {
    decltype(&notify_is_initted) isInitted = nullptr;
    decltype(&notify_init) init = nullptr;
    decltype(&notify_notification_new) create = nullptr;
    decltype(&notify_notification_set_urgency) setUrgency = nullptr;
    decltype(&notify_notification_show) show = nullptr;
    decltype(&notify_notification_close) close = nullptr;
    decltype(&g_object_unref) unref = nullptr;
    decltype(&g_clear_error) clearError = nullptr;
};

// The loaded library, or null (logged once) when it is not installed; it stays loaded for the run.
const NotifyLibrary* Notify() {
    // The initialiser of a function-local static runs once, so a failed load is not tried again:
    // later calls get the same null without a second warning.
    static const NotifyLibrary* library = []() -> const NotifyLibrary* {
        void* handle = dlopen("libnotify.so.4", RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* why = dlerror();
            Log::Warning(std::string("The notification library cannot be loaded: ") +
                         (why ? why : "not found"));
            return nullptr;
        }
        // Static, because the returned pointer outlives this lambda. The handle is never closed,
        // which keeps the function pointers valid.
        static NotifyLibrary lib;
        bool complete = true;
        const auto get = [&](auto& fn, const char* name) {
            // dlsym returns an untyped pointer; the cast takes its type from the field being
            // filled, so each name must match the field beside it.
            fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(dlsym(handle, name));
            complete = complete && fn;
        };
        get(lib.isInitted, "notify_is_initted");
        get(lib.init, "notify_init");
        get(lib.create, "notify_notification_new");
        get(lib.setUrgency, "notify_notification_set_urgency");
        get(lib.show, "notify_notification_show");
        get(lib.close, "notify_notification_close");
        get(lib.unref, "g_object_unref");
        get(lib.clearError, "g_clear_error");
        // One missing function rejects the whole table, so callers test only the library pointer
        // and not each field.
        if (!complete) {
            Log::Warning("The notification library lacks functions the game uses");
            return nullptr;
        }
        return &lib;
    }();
    return library;
}

// The notifications shown through the service in this run, so that cancelling can take them down.
std::vector<NotifyNotification*>& Shown() {
    // Each entry holds one reference to its notification, which CloseThroughService gives back.
    static std::vector<NotifyNotification*> shown;
    return shown;
}

bool ShowThroughService(const LocalNotification& n, std::string& error) {
    const NotifyLibrary* lib = Notify();
    if (!lib) {
        error = "the notification library (libnotify) is not installed";
        return false;
    }
    // Initialising is left until the first show and skipped once it has succeeded; after a failure
    // the next reminder tries again.
    if (!lib->isInitted() && !lib->init("Spot the Difference")) {
        error = "the notification service could not be reached";
        return false;
    }
    NotifyNotification* shown =
        lib->create(n.Title.c_str(), n.Text.c_str(), n.LargeIcon.empty() ? nullptr : n.LargeIcon.c_str());
    lib->setUrgency(shown, NOTIFY_URGENCY_NORMAL);
    // GLib expects an error pointer to be null before the call and fills it only on failure.
    GError* failure = nullptr;
    if (!lib->show(shown, &failure)) {
        // The message is copied into the string before clearError frees it.
        error = failure && failure->message ? failure->message : "the notification service refused it";
        lib->clearError(&failure);
        // A refused notification never enters the shown list, so its reference has to be released
        // here.
        lib->unref(shown);
        return false;
    }
    Shown().push_back(shown);
    return true;
}

// Only notifications shown through the service are listed, so the library is loaded when there are any.
void CloseThroughService() {
    if (Shown().empty()) return;
    const NotifyLibrary* lib = Notify();
    for (NotifyNotification* shown : Shown()) {
        // The null error argument means a failed close is ignored; the reference is released
        // either way.
        lib->close(shown, nullptr);
        lib->unref(shown);
    }
    Shown().clear();
}

// The key names must match those the constructor reads, or reminders saved by an earlier run come
// back with default values.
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

// An empty function selects the libnotify version, so passing both replaces the service
// completely. The stored reminders are loaded before the frame check is installed.
DesktopLocalNotifications::DesktopLocalNotifications(KeyValueStore& store, Shower show,
                                                     std::function<void()> closeShown)
    : _Store(store),
      _Show(show ? std::move(show) : Shower(ShowThroughService)),
      _CloseShown(closeShown ? std::move(closeShown) : std::function<void()>(CloseThroughService)) {
    const std::string text = _Store.GetString(StoreKey);
    if (!text.empty()) {
        // With exceptions turned off, broken text gives a discarded value. That is not an array,
        // so it takes the same branch as valid JSON of the wrong kind.
        const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        if (!doc.is_array()) {
            Log::Warning(std::string("The stored reminders <") + StoreKey +
                         "> are unreadable and were dropped");
        } else {
            for (const nlohmann::json& item : doc) {
                if (!item.is_object()) continue;
                LocalNotification n;
                // A key that is absent takes the default given here, so an incomplete entry is
                // still loaded.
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
    // The callback captures this, which is why the destructor must remove the system.
    _SystemToken = GameLoop::AddSystem(FramePhase::EarlyUpdate, [this] {
        const double now = DateTime::MonotonicSeconds();
        if (now < _NextCheck) return;
        // Counted from now and not from the previous mark: a check at 12.3 s sets the next to 13.3
        // s, and a long stall is followed by one check, not a burst. The monotonic clock keeps
        // this pace steady when the wall clock is changed.
        _NextCheck = now + CheckInterval;
        ShowDue();
    });
}

DesktopLocalNotifications::~DesktopLocalNotifications() {
    GameLoop::RemoveSystem(_SystemToken);
}

bool DesktopLocalNotifications::LoadService() {
    return Notify() != nullptr;
}

void DesktopLocalNotifications::RegisterChannel(const NotificationChannel& channel) {
    _Channel = channel;
}

bool DesktopLocalNotifications::Schedule(const LocalNotification& notification, std::string& error) {
    // Until a channel with an id is registered, any channel id is accepted; afterwards only the
    // latest registered one is.
    if (!_Channel.Id.empty() && notification.ChannelId != _Channel.Id) {
        error = "no channel <" + notification.ChannelId + "> was registered";
        return false;
    }
    // An id is pending at most once. Scheduling id 7 for 18:00 and then for 20:00 leaves only the
    // 20:00 reminder, at the end of the list.
    std::erase_if(_Pending, [&](const LocalNotification& n) { return n.Id == notification.Id; });
    _Pending.push_back(notification);
    Remember();
    return true;
}

void DesktopLocalNotifications::CancelAll() {
    _CloseShown();
    // The store is checked too, because an unreadable record leaves the list empty while its key
    // still exists; going on to Remember deletes that key.
    if (_Pending.empty() && !_Store.HasKey(StoreKey)) return;
    _Pending.clear();
    Remember();
}

// The show function runs while the list is being walked, so it must not call Schedule or
// CancelAll, which would invalidate the iterator.
void DesktopLocalNotifications::ShowDue() {
    if (_Pending.empty()) return;
    const double now = DateTime::LocalNow();
    bool changed = false;
    for (auto it = _Pending.begin(); it != _Pending.end();) {
        // A reminder due exactly now is shown, and one whose time passed long ago is shown at the
        // first check that finds it.
        if (it->FireTime > now) {
            ++it;
            continue;
        }
        std::string error;
        if (!_Show(*it, error))
            Log::Error("Reminder <" + std::to_string(it->Id) + "> could not be shown: " + error);
        // Removed even when showing failed, so a missing service costs one error per reminder and
        // not one every second.
        it = _Pending.erase(it);
        changed = true;
    }
    // One save after the loop covers all the reminders removed in it.
    if (changed) Remember();
}

void DesktopLocalNotifications::Remember() {
    if (_Pending.empty()) {
        // An empty list is stored as no key at all, which lets CancelAll skip the write when there
        // is nothing to clear.
        _Store.DeleteKey(StoreKey);
    } else {
        nlohmann::json doc = nlohmann::json::array();
        for (const LocalNotification& n : _Pending) doc.push_back(ToJson(n));
        _Store.SetString(StoreKey, doc.dump());
    }
    // A failed save is only logged: Schedule still returns true and the reminder can still be
    // shown in this run.
    if (!_Store.Flush()) Log::Warning("The pending reminders could not be saved");
}

}  // namespace engine
