/*
 * Evaluates a path of cubic pieces through 2D control points. Evaluate turns a global parameter
 * into an interval and a local parameter, then EvaluateOnInterval loads that interval's ends and
 * tangents into the shared _Curve and evaluates it. Because these const calls overwrite _Curve,
 * one spline must not be evaluated from two threads at once.
 */
#include "game/level/Spline2D.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "game/level/SplineParameter.h"

namespace game {

Spline2D::Spline2D(std::vector<ControlPoint2D> points) : _CP(std::move(points)) {
    _IntervalCount = static_cast<int>(_CP.size()) - 1;
    if (_IntervalCount < 1) {
        engine::Log::Error("Spline needs at least two points <" + std::to_string(_CP.size()) + ">");
        _IntervalCount = 0;
    }
}

engine::Vector3 Spline2D::Evaluate(float t) const {
    int interval = 0;
    const float u = EvaluateParameter(t, interval);
    return EvaluateOnInterval(u, interval);
}

engine::Vector3 Spline2D::EvaluateOnInterval(float u, int interval) const {
    if (_IntervalCount < 1) return _CP.empty() ? engine::Vector3{} : engine::Vector3(_CP.front().Position);
    // Written as a negated test so that NaN also becomes 0.
    if (!(u >= 0.f)) u = 0.f;
    u = std::min(u, 1.f);
    const int i = std::clamp(interval, 0, _IntervalCount - 1);
    _Curve.V0 = _CP[i].Position;
    _Curve.V1 = _CP[i + 1].Position;
    _Curve.T0 = _CP[i].RightTangent;
    _Curve.T1 = _CP[i + 1].LeftTangent;
    return _Curve.Evaluate(u);
}

// Straight pieces cut the bends, so the sum falls short of a curved interval's length and nears it
// as subDivision grows.
float Spline2D::Length(int interval, int subDivision) const {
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

float Spline2D::EvaluateParameter(float t, int& interval) const {
    return SplineParameter(_IntervalCount, t, interval);
}

}  // namespace game
