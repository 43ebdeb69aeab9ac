// The level launch's decisions: which level is played next, and which launches offer the rating.

#include <gtest/gtest.h>

#include <set>

#include "engine/core/Random.h"
#include "game/flow/CleanupLoader.h"
#include "game/flow/GameAPI.h"

using game::CleanupLoader;
using game::GameAPI;

TEST(LevelLaunch, TheNextLevelIsTheFirstNotCompleted) {
    EXPECT_EQ(GameAPI::PickLevel(0, 20, false, -1), 0);
    EXPECT_EQ(GameAPI::PickLevel(7, 20, false, 3), 7);
}

// Once every level is done: any level, the last one included, but never the one just played.
TEST(LevelLaunch, RandomReplayDrawsFromAllLevelsButTheOneJustPlayed) {
    engine::Random::InitState(99);
    for (int count : {2, 3, 20}) {
        for (int previous = 0; previous < count; ++previous) {
            std::set<int> seen;
            for (int i = 0; i < 60 * count; ++i) {
                const int pick = GameAPI::PickLevel(count, count, true, previous);
                ASSERT_GE(pick, 0);
                ASSERT_LT(pick, count);
                ASSERT_NE(pick, previous) << count << " levels";
                seen.insert(pick);
            }
            EXPECT_EQ(static_cast<int>(seen.size()), count - 1) << count << " levels, previous " << previous;
        }
    }
    EXPECT_EQ(GameAPI::PickLevel(1, 1, true, 0), 0);  // a single level replays itself
    std::set<int> seen;
    for (int i = 0; i < 400; ++i) seen.insert(GameAPI::PickLevel(5, 5, true, -1));
    EXPECT_EQ(seen.size(), 5u);  // nothing played yet: any level
}

TEST(LevelLaunch, RatingOfferComesWithTheFirstRatingLevelAndEveryIntervalAfter) {
    const struct {
        int index;
        bool rated;
        int rateUsLevel;
        int interval;
        bool offer;
    } cases[] = {
        {4, false, 5, 10, true},
        {14, false, 5, 10, true},
        {24, false, 5, 10, true},
        {5, false, 5, 10, false},
        {9, false, 5, 10, false},
        {13, false, 5, 10, false},
        {0, false, 5, 10, false},
        {4, true, 5, 10, false},
        {14, true, 5, 10, false},
        {0, false, 1, 10, false},
        {10, false, 1, 10, true},
        {3, false, 5, 10, false},
        // No interval: the first offer only, and nothing divides by zero.
        {4, false, 5, 0, true},
        {14, false, 5, 0, false},
        {14, false, 5, -3, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CleanupLoader::ShouldOfferRating(c.index, c.rated, c.rateUsLevel, c.interval), c.offer)
            << "index " << c.index << ", rated " << c.rated << ", R " << c.rateUsLevel << ", I "
            << c.interval;
}
