/*
 * Checks the bounds of the random ranges and that the generator can be replayed from a seed or a
 * saved state.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"

using engine::Random;

TEST(Random, RangesStayInBoundsAndReachTheirEnds) {
    Random::InitState(42);
    bool sawMin = false, sawMaxMinusOne = false;
    // With five possible integers, 20000 draws make missing either end practically impossible. The
    // integer maximum is exclusive, while the float maximum is allowed.
    for (int i = 0; i < 20000; ++i) {
        const int v = Random::Range(3, 8);
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 8);
        sawMin |= v == 3;
        sawMaxMinusOne |= v == 7;
        const float f = Random::Range(-1.f, 2.f);
        ASSERT_GE(f, -1.f);
        ASSERT_LE(f, 2.f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    // An empty or reversed integer range yields its first argument.
    EXPECT_EQ(Random::Range(5, 5), 5);
    EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(Random, SeedAndSavedStateRepeatTheSequence) {
    Random::InitState(7);
    const int a = Random::Range(0, 1000000);
    Random::InitState(7);
    EXPECT_EQ(Random::Range(0, 1000000), a);

    const auto saved = Random::GetState();
    const float f1 = Random::Value();
    const int i1 = Random::Range(0, 100);
    // The replay must draw in the same order, float first and then integer, since each draw
    // advances the state.
    Random::SetState(saved);
    EXPECT_EQ(Random::Value(), f1);
    EXPECT_EQ(Random::Range(0, 100), i1);
}
