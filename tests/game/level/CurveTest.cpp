// Hermite segments and splines against values worked out by hand, and the degenerate inputs.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Log.h"
#include "game/level/HermitCurve2D.h"
#include "game/level/HermitCurve3D.h"
#include "game/level/Spline2D.h"
#include "game/level/Spline3D.h"

namespace {

using engine::LogLevel;
using engine::Vector2;
using engine::Vector3;
using game::ControlPoint2D;
using game::ControlPoint3D;

// Checks cubic Hermite segments and the splines chained from them. A spline maps a global
// parameter to an interval and a local position, then evaluates that interval from its two end
// points and the tangents facing it. Expected points come from the basis weights worked out by
// hand, and the later tests feed parameters, intervals and point lists outside the normal range.
// Points from the 2D classes are compared as 3D ones with z = 0.
void ExpectNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

TEST(HermitCurve, MatchesHandComputedPoints) {
    // At t = 0.5 the weights are h00 = h01 = 0.5, h10 = 0.125, h11 = -0.125.
    const game::HermitCurve2D bent({0, 0}, {1, 0}, {1, 1}, {1, -1});
    ExpectNear(bent.Evaluate(0.f), {0, 0, 0});
    // x = 0.5 * 1 + 0.125 * 1 - 0.125 * 1 = 0.5, and y = 0.125 * 1 - 0.125 * -1 = 0.25.
    ExpectNear(bent.Evaluate(0.5f), {0.5f, 0.25f, 0});
    ExpectNear(bent.Evaluate(1.f), {1, 0, 0});

    // Zero tangents: at t = 0.25, h00 = 0.84375 and h01 = 0.15625.
    const game::HermitCurve3D flat({1, 2, 3}, {4, 5, 6}, {}, {});
    // For x: 0.84375 * 1 + 0.15625 * 4 = 1.46875.
    ExpectNear(flat.Evaluate(0.25f), {1.46875f, 2.46875f, 3.46875f});
    ExpectNear(flat.Evaluate(0.5f), {2.5f, 3.5f, 4.5f});
    // The four-value constructor takes V0, V1, T0, T1 in that order.
    const game::HermitCurve3D tangentOnly({}, {}, {8, 0, 0}, {});
    // Both end points are the origin, so only T0 contributes: 0.125 * 8 = 1. Swapped with T1 it
    // would give -1.
    ExpectNear(tangentOnly.Evaluate(0.5f), {1.f, 0, 0});
}

// An L of two sides, each 2 long. With zero tangents each interval runs straight between its
// points, so expected positions can be read off directly.
std::vector<ControlPoint3D> Corner() {
    return {{{0, 0, 0}, {}, {}, false}, {{2, 0, 0}, {}, {}, true}, {{2, 2, 0}, {}, {}, false}};
}

TEST(Spline, GlobalParameterPicksIntervalAndLocalPosition) {
    const game::Spline3D spline(Corner());
    ASSERT_EQ(spline.IntervalCount(), 2);
    struct Case {
        float t;
        int interval;
        float u;
        Vector3 point;
    };
    // With two intervals t is doubled: 0.25 gives interval 0 at u = 0.5. The joint at 0.5 belongs
    // to the start of interval 1, but t = 1 stays at u = 1 of the last interval, since there is no
    // interval 2.
    const Case cases[] = {
        {0.f, 0, 0.f, {0, 0, 0}},    {0.25f, 0, 0.5f, {1, 0, 0}}, {0.5f, 1, 0.f, {2, 0, 0}},
        {0.75f, 1, 0.5f, {2, 1, 0}}, {1.f, 1, 1.f, {2, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        // Starts at an impossible index, so a call that fails to write it is caught.
        int interval = -1;
        EXPECT_NEAR(spline.EvaluateParameter(c.t, interval), c.u, 1e-6f);
        EXPECT_EQ(interval, c.interval);
        ExpectNear(spline.Evaluate(c.t), c.point);
    }
}

TEST(Spline, TwoPointSplineEndsOnItsSecondPointAndUsesTheSideTangents) {
    // Right tangent of the first point and left tangent of the second shape the segment.
    const game::Spline2D spline({{{0, 0}, {9, 9}, {1, 1}, false}, {{1, 0}, {1, -1}, {9, 9}, false}});
    // The points and inner tangents match the bent curve above, so the middle is again (0.5,
    // 0.25). The (9, 9) tangents face away from the segment and would shift that point if they
    // were used.
    EXPECT_EQ(spline.IntervalCount(), 1);
    ExpectNear(spline.Evaluate(1.f), {1, 0, 0});
    ExpectNear(spline.Evaluate(0.5f), {0.5f, 0.25f, 0});
    // Two straight pieces through (0,0), (0.5,0.25), (1,0).
    EXPECT_NEAR(spline.Length(0, 2), 2.f * std::sqrt(0.3125f), 1e-5f);
    // Interval 1 is a straight side, so its 16 chords add up to its full length of 2.
    EXPECT_NEAR(game::Spline3D(Corner()).Length(1, 16), 2.f, 1e-5f);
    // Zero or negative steps give length 0 instead of a division by the step count.
    EXPECT_EQ(spline.Length(0, 0), 0.f);
    EXPECT_EQ(spline.Length(0, -3), 0.f);
}

TEST(Spline, OutOfRangeInputsStayOnTheCurve) {
    const game::Spline3D spline(Corner());
    ExpectNear(spline.Evaluate(-1.f), {0, 0, 0});
    ExpectNear(spline.Evaluate(7.f), {2, 2, 0});
    // NaN fails every ordered comparison, so a plain range check can let it through; it has to
    // land on the start of the curve.
    ExpectNear(spline.Evaluate(std::numeric_limits<float>::quiet_NaN()), {0, 0, 0});
    ExpectNear(spline.EvaluateOnInterval(1.f, 5), {2, 2, 0});
    ExpectNear(spline.EvaluateOnInterval(0.f, -2), {0, 0, 0});
    // Interval 9 is clamped to the last one, the side from (2, 0) to (2, 2).
    EXPECT_NEAR(spline.Length(9, 4), 2.f, 1e-5f);
}

TEST(Spline, FewerThanTwoPointsIsLoggedAndNeverReadsPastTheList) {
    // The capture must exist before the splines, because they log while being constructed, one
    // error each.
    engine::LogCapture log;
    const game::Spline3D single({{{3, 4, 5}, {}, {}, false}});
    const game::Spline2D empty({});
    EXPECT_EQ(log.Count(LogLevel::Error), 2);
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, "at least two points"));
    EXPECT_EQ(single.IntervalCount(), 0);
    // A single point is returned for any parameter asked here, and an empty list gives the origin.
    ExpectNear(single.Evaluate(0.5f), {3, 4, 5});
    ExpectNear(empty.Evaluate(1.f), {0, 0, 0});
    EXPECT_EQ(empty.Length(0, 8), 0.f);
    int interval = -1;
    EXPECT_EQ(empty.EvaluateParameter(0.7f, interval), 0.f);
    EXPECT_EQ(interval, 0);
}

}  // namespace
