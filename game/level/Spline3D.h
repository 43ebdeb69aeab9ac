#pragma once
// A smooth path through control points: one cubic Hermite segment between each pair of neighbours,
// leaving a point along its right tangent and reaching the next along its left one. The global
// parameter runs from 0 at the first point to 1 at the last, each interval taking an equal share.

#include <vector>

#include "engine/core/Math.h"
#include "game/level/ControlPoint.h"
#include "game/level/HermitCurve3D.h"

namespace game {

class Spline3D {
public:
    /// Copies the points; fewer than two make a degenerate spline (logged) that evaluates to its only
    /// point, or to the origin when it has none.
    explicit Spline3D(std::vector<ControlPoint3D> points);

    /// The point at global t (clamped to [0, 1]).
    engine::Vector3 Evaluate(float t) const;
    /// The point at local u (clamped to [0, 1]) of |interval| (clamped to the existing intervals).
    engine::Vector3 EvaluateOnInterval(float u, int interval) const;
    /// The length of |interval| measured as |subDivision| straight pieces; 0 when subDivision <= 0.
    float Length(int interval, int subDivision) const;
    /// The local parameter of global t; |interval| receives the interval it falls in.
    float EvaluateParameter(float t, int& interval) const;

    int IntervalCount() const { return _IntervalCount; }
    const std::vector<ControlPoint3D>& CP() const { return _CP; }

private:
    std::vector<ControlPoint3D> _CP;
    int _IntervalCount = 0;
    mutable HermitCurve3D _Curve;  // reused for every evaluation
};

}  // namespace game
