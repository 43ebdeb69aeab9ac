/*
 * Advances and resets the static clock values that the rest of the engine reads.
 */
#include "engine/core/Time.h"

namespace engine {

void Time::BeginFrame(double unscaledDt, double realtime) {
    if (unscaledDt < 0.0) unscaledDt = 0.0;
    _UnscaledDeltaTime = unscaledDt;
    // At scale 0 game time stands still while real time and frames go on.
    _DeltaTime = unscaledDt * _TimeScale;
    _GameTime += _DeltaTime;
    _Realtime = realtime;
    ++_FrameCount;
}

void Time::Reset() {
    _GameTime = 0.0;
    _DeltaTime = 0.0;
    _UnscaledDeltaTime = 0.0;
    _Realtime = 0.0;
    _TimeScale = 1.0;
    _FrameCount = 0;
}

}  // namespace engine
