#pragma once
// A smooth path through control points (ControlPoint2D or ControlPoint3D): one cubic Hermite segment
// between each pair of neighbours, leaving a point along its right tangent and reaching the next along
// its left one. The global parameter runs from 0 at the first point to 1 at the last, each interval
// taking an equal share.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "game/level/ControlPoint.h"
#include "game/level/HermitCurve.h"
#include "game/level/SplineParameter.h"

namespace game {

template <class Point>
class Spline {
public:
    /// Copies the points; fewer than two make a degenerate spline (logged) that evaluates to its only
    /// point, or to the origin when it has none.
    explicit Spline(std::vector<Point> points) : _CP(std::move(points)) {
        _IntervalCount = static_cast<int>(_CP.size()) - 1;
        if (_IntervalCount < 1) {
            engine::Log::Error("Spline needs at least two points <" + std::to_string(_CP.size()) + ">");
            _IntervalCount = 0;
        }
    }

    /// The point at global t (clamped to [0, 1]).
    engine::Vector3 Evaluate(float t) const {
        int interval = 0;
        const float u = EvaluateParameter(t, interval);
        return EvaluateOnInterval(u, interval);
    }

    /// The point at local u (clamped to [0, 1]) of |interval| (clamped to the existing intervals).
    engine::Vector3 EvaluateOnInterval(float u, int interval) const {
        if (_IntervalCount < 1)
            return _CP.empty() ? engine::Vector3{} : Curve(_CP.front().Position, {}, {}, {}).Evaluate(0.f);
        if (!(u >= 0.f)) u = 0.f;
        u = std::min(u, 1.f);
        const auto i = static_cast<std::size_t>(std::clamp(interval, 0, _IntervalCount - 1));
        _Curve.V0 = _CP[i].Position;
        _Curve.V1 = _CP[i + 1].Position;
        _Curve.T0 = _CP[i].RightTangent;
        _Curve.T1 = _CP[i + 1].LeftTangent;
        return _Curve.Evaluate(u);
    }

    /// The length of |interval| measured as |subDivision| straight pieces; 0 when subDivision <= 0.
    float Length(int interval, int subDivision) const {
        if (subDivision <= 0) return 0.f;
        float length = 0.f;
        engine::Vector3 previous = EvaluateOnInterval(0.f, interval);
        for (int k = 1; k <= subDivision; ++k) {
            const engine::Vector3 point =
                EvaluateOnInterval(static_cast<float>(k) / static_cast<float>(subDivision), interval);
            length += engine::Vector3::Distance(previous, point);
            previous = point;
        }
        return length;
    }

    /// The local parameter of global t; |interval| receives the interval it falls in.
    float EvaluateParameter(float t, int& interval) const {
        return SplineParameter(_IntervalCount, t, interval);
    }

    int IntervalCount() const { return _IntervalCount; }
    const std::vector<Point>& CP() const { return _CP; }

private:
    using Curve = HermitCurve<decltype(Point::Position)>;

    std::vector<Point> _CP;
    int _IntervalCount = 0;
    mutable Curve _Curve;  // reused for every evaluation
};

}  // namespace game
