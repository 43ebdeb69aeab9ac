/*
 * Splits a global spline parameter into an interval index and a local position.
 */
#include "game/level/SplineParameter.h"

#include <algorithm>
#include <cmath>

namespace game {

float SplineParameter(int intervalCount, float t, int& interval) {
    interval = 0;
    if (intervalCount <= 0) return 0.f;
    if (!(t >= 0.f)) t = 0.f;  // also catches NaN
    if (t > 1.f) t = 1.f;
    // With 4 intervals, t = 0.6 scales to 2.4: interval 2, local 0.4.
    const float scaled = static_cast<float>(intervalCount) * t;
    int i = static_cast<int>(std::floor(scaled));
    // t = 1 floors to intervalCount, one past the last interval; stepping back makes the local
    // value 1.
    if (t >= 1.f) i -= 1;
    i = std::clamp(i, 0, intervalCount - 1);
    interval = i;
    const float u =
        (t - static_cast<float>(i) / static_cast<float>(intervalCount)) * static_cast<float>(intervalCount);
    return std::clamp(u, 0.f, 1.f);
}

}  // namespace game
