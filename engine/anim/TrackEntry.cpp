/*
 * Maps an entry's running time to the position in its clip to sample.
 */
#include "engine/anim/TrackEntry.h"

#include <cmath>

namespace engine {

float TrackEntry::AnimationTime() const {
    const float end = animationEnd();
    if (end <= 0.f) return 0.f;
    // With a 2 s clip, a track time of 5 s samples at 1 s.
    if (_Loop) return std::fmod(_TrackTime, end);
    return _TrackTime < end ? _TrackTime : end;
}

}  // namespace engine
