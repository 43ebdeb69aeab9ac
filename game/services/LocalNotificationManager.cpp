/*
 * Turns pauses and resumes into reminders sent through NotificationManager. Awake registers the
 * channel before anything can be scheduled on it.
 */
#include "game/services/LocalNotificationManager.h"

#include <limits>

#include "engine/core/DateTime.h"
#include "engine/core/Random.h"
#include "game/localization/Localization.h"
#include "game/services/NotificationManager.h"

namespace game {

void LocalNotificationManager::Awake() {
    NotificationManager::Initialize("anp_heart", "app_icon", "Generic");
    CancelAll();
}

void LocalNotificationManager::OnApplicationPause(bool paused) {
    // Cancelling before the test serves both directions. A repeated pause would otherwise leave
    // four reminders, since the random ids do not make new ones replace the old.
    CancelAll();
    if (!paused) return;
    ScheduleCustom1();
    ScheduleCustom2();
}

void LocalNotificationManager::Schedule(StringName text, double hours) {
    // A fresh id each time, uniform over 0 ... 2147483646.
    const int id = engine::Random::Range(0, std::numeric_limits<int>::max());
    // Both texts are looked up now, not when the reminder fires. The delay is turned into seconds,
    // so 24 hours adds 86400.
    NotificationManager::SendNotification(id, Localization::Get(StringName::FriendHelpSubject),
                                          Localization::Get(text),
                                          engine::DateTime::LocalNow() + hours * 3600.0);
}

void LocalNotificationManager::ScheduleCustom1() {
    Schedule(StringName::LocalPush1, Custom1Hours);
}

void LocalNotificationManager::ScheduleCustom2() {
    Schedule(StringName::LocalPush2, Custom2Hours);
}

void LocalNotificationManager::CancelAll() {
    NotificationManager::CancelAllNotifications();
}

}  // namespace game
