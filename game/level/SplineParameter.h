#pragma once
// The segment arithmetic shared by both splines: which interval a global parameter falls in and where
// inside it.

namespace game {

/// The local parameter in [0, 1] of global t on a spline of |intervalCount| intervals; |interval| gets
/// the interval's index. t is clamped to [0, 1] and 1 falls in the last interval. With no interval at all
/// both come back 0.
float SplineParameter(int intervalCount, float t, int& interval);

}  // namespace game
