#pragma once
// Game-wide statics and constants, and the global clock every persisted time is measured on.

#include "engine/core/Math.h"

namespace game {

class Globals {
public:
    /// Seconds from 1 January 2017 00:00 (InitialTime) to now on the local clock, as a single-precision
    /// float (32-second steps at present-day values). Every persisted time uses it.
    static float GetGlobalTime();
    /// The same clock in double precision, for differences of times (offline time, session length);
    /// only the stored form is single precision.
    static double GetGlobalTimeExact();

    /// InitialTime: 1 January 2017 00:00:00 local, as local wall-clock seconds since 1970.
    static double InitialTime();

    static constexpr float WideAspectRatio = 1.7777778f;  // 16:9, the WideScreen threshold
    static inline float ScreenAspect = 0.f;               // screen width / height, set at start-up
    static inline bool WideScreen = false;                // ScreenAspect >= WideAspectRatio, set at start-up
    /// Sets ScreenAspect and WideScreen for a screen of this size (start-up, and the layouts on a resize);
    /// an empty size leaves them as they are.
    static void UpdateScreenAspect(int width, int height);
    static inline engine::Color BackColor{0.25f, 0.25f, 0.25f, 1.f};  // background colour
    static constexpr const char* Guest = "guest";                     // default player id
    static constexpr const char* NotFound = "<not found>";            // text of a missing string
    static constexpr float ShakeHintTimeLastAction = 10.f;  // idle seconds before the hint button shakes
    static constexpr float ShakeHintTimeLastPick = 10.f;    // seconds without a find before it shakes
    static constexpr int HintsPerRewardedVideo = 1;         // hints per rewarded video
};

}  // namespace game
