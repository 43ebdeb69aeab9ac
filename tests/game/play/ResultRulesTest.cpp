// What a win earns and what follows it: the progress rule, the next level, the like counter.

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/play/ResultRules.h"
#include "game/profile/Profile.h"
#include "tests/support/Harness.h"

namespace {

using game::Profile;
using game::ResultRules;

// Checks the rules applied after a win, which work on level indices and counts but also touch
// shared state: progress is written to the profile, and the choice of a replay draws from the
// engine's random source. The destructor releases the profile while the harness member still
// exists, since members are destroyed after the destructor's body.
class ResultRulesTest : public ::testing::Test {
protected:
    ~ResultRulesTest() override { Profile::Release(); }
    testing_support::Harness h;
};

// The first argument counts from zero and Level is the number of levels done, so a win counts only
// when the two are equal: 4 against 4 gives 5, while 1 against 4 changes nothing.
TEST_F(ResultRulesTest, OnlyTheFurthestWinRaisesTheLevel) {
    Profile::Initialize();
    Profile::Data().Level = 4;
    EXPECT_FALSE(ResultRules::ApplyProgress(1, 10));  // replaying level 2
    EXPECT_EQ(Profile::Data().Level, 4);
    EXPECT_TRUE(ResultRules::ApplyProgress(4, 10));  // the furthest
    EXPECT_EQ(Profile::Data().Level, 5);
    Profile::Data().Level = 10;
    EXPECT_FALSE(ResultRules::ApplyProgress(9, 10));   // the last level once more
    EXPECT_FALSE(ResultRules::ApplyProgress(12, 10));  // outside the list
    EXPECT_EQ(Profile::Data().Level, 10);
}

TEST_F(ResultRulesTest, NextLevelFollowsTheOrderThenReplaysAnyOtherLevel) {
    EXPECT_EQ(ResultRules::NextLevelIndex(3, 10, 2), 3);
    EXPECT_EQ(ResultRules::NextLevelIndex(0, 1, 0), 0);  // the one level, in order
    EXPECT_EQ(ResultRules::NextLevelIndex(5, 1, 0), 0);  // all done with one level: replay it
    // A fixed seed makes the draws repeatable, and 400 of them are ample to meet each of the three
    // allowed levels.
    engine::Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) {
        const int next = ResultRules::NextLevelIndex(4, 4, 3);
        ASSERT_GE(next, 0);
        ASSERT_LT(next, 4);
        ASSERT_NE(next, 3);
        seen.insert(next);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    for (int i = 0; i < 400; ++i) seen.insert(ResultRules::NextLevelIndex(4, 4, 0));
    EXPECT_TRUE(seen.count(3)) << "the last level is replayed too";
    // Capturing starts only here, so the one error counted belongs to the empty level list.
    engine::LogCapture log;
    EXPECT_EQ(ResultRules::NextLevelIndex(0, 0, 0), -1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(ResultRulesTest, LikeCounterIsFixedPerLevelAndLeavesTheSharedSourceAlone) {
    engine::Random::InitState(99);
    const engine::Random::State before = engine::Random::GetState();
    // This draw moves the source on, so the state is put back before LikeCount runs; the same
    // number must then come out again.
    const int expectedNext = engine::Random::Range(0, 1000000);
    engine::Random::SetState(before);

    const int first = ResultRules::LikeCount(5);
    EXPECT_EQ(engine::Random::GetState(), before);
    EXPECT_EQ(engine::Random::Range(0, 1000000), expectedNext);
    EXPECT_EQ(ResultRules::LikeCount(5), first);
    for (int level = 0; level < 200; ++level) {
        const int likes = ResultRules::LikeCount(level);
        const bool plain = likes >= 2000 && likes < 29999;
        // Round counts end in 999, from 1999 up to 29999, one more than the plain range reaches.
        const bool round = likes % 1000 == 999 && likes >= 1999 && likes <= 29999;
        EXPECT_TRUE(plain || round) << level << ": " << likes;
    }
    // Both limits are tried: index 3 is too early, 4 is the first to show likes, and 10 lies past
    // a list of ten.
    EXPECT_FALSE(ResultRules::ShowsLikes(3, 10));
    EXPECT_TRUE(ResultRules::ShowsLikes(4, 10));
    EXPECT_FALSE(ResultRules::ShowsLikes(10, 10));
}

// Digits are grouped from the right and the sign is not counted, so -4500 becomes -4,500.
TEST_F(ResultRulesTest, CountsAreGroupedByThousands) {
    const struct {
        long long in;
        const char* out;
    } cases[] = {{0, "0"},          {999, "999"},           {1000, "1,000"},  {12345, "12,345"},
                 {29999, "29,999"}, {1234567, "1,234,567"}, {-4500, "-4,500"}};
    for (const auto& c : cases) EXPECT_EQ(ResultRules::GroupThousands(c.in), c.out);
}

}  // namespace
