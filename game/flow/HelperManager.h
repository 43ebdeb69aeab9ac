#pragma once
// The game's timers on the frame loop and the application's pause, resume and quit: a one-second tick
// for the free-hint countdown and for listeners, the crediting of time spent away from the game, the
// save when the application is paused or quit, and the "start_session" / "end_session" events.
//
// Times spent away are differences of global times taken in double precision, so a 100-s pause credits
// 100 s (the stored global times are single precision, 32-s steps at present-day values).

#include "engine/core/Event.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace game {

class HelperManager : public engine::Component {
public:
    /// The last created manager (a later one takes over; a destroyed one reads as absent).
    static HelperManager* Instance() { return _Instance.Get(); }

    /// The most a stretch away from the game is credited: 365 days.
    static constexpr long long MaxCreditedSeconds = 365LL * 24 * 3600;

    engine::Event<> AppResumedEvent;  // raised when the application comes back from the background
    engine::Event<> TimerTickEvent;   // raised once per second of running time

    /// Becomes Instance.
    void Awake() override;
    /// The first time: opens a session.
    void OnEnable() override;
    /// Every frame: adds the frame time; a full second ticks the free-hint countdown and raises
    /// TimerTickEvent (at most one tick per frame).
    void Update() override;
    /// Paused: closes the session and saves the profile with the time. Resumed: opens a session if none
    /// is open, raises AppResumedEvent and credits the time spent away.
    void OnApplicationPause(bool paused) override;
    /// Quit: closes the session and saves the profile with the time.
    void OnApplicationQuit() override;

    /// Credits the time since the profile's LastTime to the free-hint countdown: nothing when the clock
    /// went back, at most MaxCreditedSeconds. Called by start-up and on every resume.
    void UpdateLongTimers();

    /// Seconds to credit for a stretch from `lastTime` to `now` (global times): rounded to the nearest
    /// second (halves to even), 0 when not positive, at most MaxCreditedSeconds.
    static long long CreditedSeconds(double lastTime, double now);

    bool SessionStarted() const { return _SessionStarted; }

private:
    void StartSession();
    void EndSession();
    void SaveWithTime();

    float _Time = 0.f;               // frame time gathered below one second
    double _StartSessionTime = 0.0;  // global time at the start of the open session
    bool _SessionStarted = false;
    bool _EnabledOnce = false;
    static inline engine::WeakRef<HelperManager> _Instance;
};

}  // namespace game
