#pragma once
// Brings the player back: whenever the game goes to the background it schedules two reminders, one a
// day later and one a week later, and it removes every pending reminder when the game comes back or
// starts. So reminders are pending only while the game is away, at most two at a time.

#include "engine/scene/Component.h"
#include "game/localization/StringName.h"

namespace game {

class LocalNotificationManager : public engine::Component {
public:
    static constexpr double Custom1Hours = 24.0;   // the first reminder, after a day
    static constexpr double Custom2Hours = 168.0;  // the second, after a week

    /// Creation: the channel and icons ("anp_heart", "app_icon", "Generic"), then every reminder removed.
    void Awake() override;
    /// Background: the reminders replaced by two new ones; foreground: every reminder removed.
    void OnApplicationPause(bool paused) override;

    /// The day reminder: the share subject as title, the first reminder text, now + 24 hours.
    void ScheduleCustom1();
    /// The week reminder: the share subject as title, the second reminder text, now + 7 days.
    void ScheduleCustom2();
    void CancelAll();

private:
    static void Schedule(StringName text, double hours);
};

}  // namespace game
