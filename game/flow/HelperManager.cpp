/*
 * Turns frame time into one-second ticks and brackets the application's time in the foreground
 * with a session. Pause and quit close the session and then save; resume opens a new one, tells
 * the listeners and only then credits the time away. The _SessionStarted flag lets opening and
 * closing be called repeatedly, so a pause followed by a quit logs one end.
 */
#include "game/flow/HelperManager.h"

#include <cmath>

#include "engine/core/Time.h"
#include "game/common/Globals.h"
#include "game/profile/Profile.h"
#include "game/services/CustomAnalytics.h"

namespace game {

void HelperManager::Awake() {
    _Instance = this;
}

void HelperManager::OnEnable() {
    if (_EnabledOnce) return;
    _EnabledOnce = true;
    StartSession();
}

void HelperManager::Update() {
    _Time += engine::Time::DeltaTime();
    if (_Time < 1.f) return;
    // Subtracting keeps the remainder. A frame of 3.5 s leaves 2.5, so the next two frames tick as
    // well.
    _Time -= 1.f;
    if (Profile::Instance()) Profile::UpdateFreeHintTimer(1);
    TimerTickEvent.Raise();
}

void HelperManager::OnApplicationPause(bool paused) {
    if (paused) {
        EndSession();
        SaveWithTime();
        return;
    }
    StartSession();
    AppResumedEvent.Raise();
    UpdateLongTimers();
}

void HelperManager::OnApplicationQuit() {
    EndSession();
    SaveWithTime();
}

void HelperManager::SaveWithTime() {
    if (Profile::Instance()) Profile::Save(true);
}

void HelperManager::StartSession() {
    if (_SessionStarted) return;
    _SessionStarted = true;
    _StartSessionTime = Globals::GetGlobalTimeExact();
    CustomAnalytics::Log("start_session");
}

void HelperManager::EndSession() {
    if (!_SessionStarted) return;
    _SessionStarted = false;
    const double seconds = Globals::GetGlobalTimeExact() - _StartSessionTime;
    CustomAnalytics::Log("end_session", "level_time", CustomAnalytics::Minutes(static_cast<float>(seconds)));
}

long long HelperManager::CreditedSeconds(double lastTime, double now) {
    const double d = std::nearbyint(now - lastTime);  // the default rounding mode: halves to even
    // The negated test also turns a NaN difference into 0.
    if (!(d > 0.0)) return 0;
    // The limit is tested before the cast, so an oversized double is never converted.
    return d >= static_cast<double>(MaxCreditedSeconds) ? MaxCreditedSeconds : static_cast<long long>(d);
}

void HelperManager::UpdateLongTimers() {
    if (!Profile::Instance()) return;
    const double now = Globals::GetGlobalTimeExact();
    const long long d = CreditedSeconds(Profile::LastTimeExact(), now);
    if (d <= 0) return;  // no time passed, or the clock was set back: LastTime stays
    // The countdown takes whole seconds as an int; a year fits.
    Profile::UpdateFreeHintTimer(static_cast<int>(d));
    // Moving LastTime up keeps the same stretch from being credited twice.
    Profile::SetLastTime(now);
}

}  // namespace game
