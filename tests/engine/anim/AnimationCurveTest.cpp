/*
 * Pins down the arithmetic of animation curves with small curves whose results can be worked out
 * by hand: interpolation between keys, values outside them, key order under edits, and tangent
 * smoothing. Interpolated results are compared with a tolerance, held and clamped ones exactly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/AnimationCurve.h"

using engine::AnimationCurve;
using engine::Keyframe;

TEST(AnimationCurve, HermiteSegmentMatchesHandComputedValues) {
    // Span 2 s; slopes are per second, so the unit-segment tangents are 2 × 2 and 2 × −1.
    AnimationCurve c({Keyframe(0.f, 0.f, 0.f, 2.f), Keyframe(2.f, 4.f, -1.f, 0.f)});
    struct Case {
        float t, expected;
    } cases[] = {
        {0.f, 0.f},
        {0.5f, 1.28125f},  // s = 0.25: h10·4 + h01·4 + h11·(−2) = 0.5625 + 0.625 + 0.09375
        {1.f, 2.75f},      // s = 0.5: 0.125·4 + 0.5·4 − 0.125·(−2)
        {2.f, 4.f},
    };
    for (const auto& k : cases) EXPECT_NEAR(c.Evaluate(k.t), k.expected, 1e-5f) << "t=" << k.t;
}

TEST(AnimationCurve, ClampsOutsideTheKeysAndHandlesDegenerateCurves) {
    AnimationCurve c({Keyframe(1.f, 3.f, 5.f, 5.f), Keyframe(2.f, 7.f, 5.f, 5.f)});
    EXPECT_EQ(c.Evaluate(-10.f), 3.f);
    EXPECT_EQ(c.Evaluate(1.f), 3.f);
    EXPECT_EQ(c.Evaluate(2.f), 7.f);
    EXPECT_EQ(c.Evaluate(99.f), 7.f);
    // Not-a-number compares false with everything, so it needs a defined result: the first key's
    // value.
    EXPECT_EQ(c.Evaluate(std::nanf("")), 3.f);
    EXPECT_EQ(AnimationCurve().Evaluate(1.f), 0.f);
    // A single key makes the curve constant, even before its time.
    EXPECT_EQ(AnimationCurve({Keyframe(0.5f, 9.f)}).Evaluate(0.f), 9.f);
    // An infinite tangent holds the value (a step).
    AnimationCurve step({Keyframe(0.f, 1.f, 0.f, INFINITY), Keyframe(1.f, 2.f)});
    // Just before the second key an ordinary segment would be close to 2; the held value is still
    // 1.
    EXPECT_EQ(step.Evaluate(0.99f), 1.f);
}

TEST(AnimationCurve, KeysStayInTimeOrder) {
    AnimationCurve c;
    c.AddKey(2.f, 20.f);
    c.AddKey(0.f, 0.f);
    // AddKey returns the index where the key landed: time 1 falls between 0 and 2.
    EXPECT_EQ(c.AddKey(1.f, 10.f), 1);
    ASSERT_EQ(c.length(), 3);
    EXPECT_EQ(c[0].time, 0.f);
    EXPECT_EQ(c[2].time, 2.f);
    // Moving the key from time 0 to 3 puts it behind those at 1 and 2, so its index changes from 0
    // to 2.
    EXPECT_EQ(c.MoveKey(0, Keyframe(3.f, 30.f)), 2);
    EXPECT_EQ(c[0].time, 1.f);
}

TEST(AnimationCurve, SmoothTangentsBlendsNeighbourSlopesByWeight) {
    // Slope in = 2 (from (0,0) to (1,2)), slope out = 0.5 (to (3,3)).
    struct Case {
        float weight, expected;
    } cases[] = {{0.f, 1.25f}, {1.f, 2.f}, {-1.f, 0.5f}, {-10.f, -6.25f}};
    // The expected tangent is (1 + w) / 2 * in + (1 - w) / 2 * out. Weight -10 gives -4.5 * 2 +
    // 5.5 * 0.5 = -6.25, so weights beyond 1 and -1 extrapolate instead of being clamped.
    for (const auto& k : cases) {
        AnimationCurve c({Keyframe(0.f, 0.f), Keyframe(1.f, 2.f), Keyframe(3.f, 3.f)});
        c.SmoothTangents(1, k.weight);
        EXPECT_FLOAT_EQ(c[1].inTangent, k.expected) << "weight " << k.weight;
        EXPECT_FLOAT_EQ(c[1].outTangent, k.expected);
    }
    // An end key has one neighbour, so its tangent is that segment's slope, 1 / 2, whatever the
    // weight.
    AnimationCurve ends({Keyframe(0.f, 0.f), Keyframe(2.f, 1.f)});
    ends.SmoothTangents(0, 3.f);
    ends.SmoothTangents(1, 3.f);
    ends.SmoothTangents(7, 0.f);  // ignored
    EXPECT_FLOAT_EQ(ends[0].outTangent, 0.5f);
    EXPECT_FLOAT_EQ(ends[1].inTangent, 0.5f);
}
