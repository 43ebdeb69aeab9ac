#pragma once
// The one game clock. The frame loop advances it once per frame; game code only reads it.

#include <cstdint>

namespace engine {

class Time {
public:
    /// Scaled seconds since the application started, as of the current frame.
    static float GameTime() { return static_cast<float>(_GameTime); }
    /// The last frame's duration, scaled by TimeScale.
    static float DeltaTime() { return static_cast<float>(_DeltaTime); }
    /// The last frame's duration, unscaled.
    static float UnscaledDeltaTime() { return static_cast<float>(_UnscaledDeltaTime); }
    /// Real seconds since the application started (unscaled, runs on during pauses).
    static float RealtimeSinceStartup() { return static_cast<float>(_Realtime); }
    /// Number of frames started so far.
    static std::int64_t FrameCount() { return _FrameCount; }
    static float TimeScale() { return static_cast<float>(_TimeScale); }
    static void SetTimeScale(float scale) { _TimeScale = scale < 0.f ? 0.0 : scale; }

    /// Double-precision readings for schedulers that compare many small steps.
    static double GameTimeExact() { return _GameTime; }
    static double RealtimeExact() { return _Realtime; }

    /// Starts a new frame that lasted `unscaledDt` seconds; `realtime` is the real clock reading.
    static void BeginFrame(double unscaledDt, double realtime);
    /// Back to the state of a fresh start (tests).
    static void Reset();

private:
    static inline double _GameTime = 0.0;
    static inline double _DeltaTime = 0.0;
    static inline double _UnscaledDeltaTime = 0.0;
    static inline double _Realtime = 0.0;
    static inline double _TimeScale = 1.0;
    static inline std::int64_t _FrameCount = 0;
};

}  // namespace engine
