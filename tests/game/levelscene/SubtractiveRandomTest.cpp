#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/level/SubtractiveRandom.h"

// Draws of the reference subtractive generator, seed by seed (seeds 0, the largest and the smallest
// 32-bit integers give the same sequence, as the reference does).
TEST(SubtractiveRandom, MatchesTheReferenceDraws) {
    std::ifstream in(std::string(DIFFGAME_SOURCE_DIR) +
                     "/tests/game/levelscene/fixtures/subtractive-draws.tsv");
    ASSERT_TRUE(in) << "fixture missing";
    std::string line;
    std::getline(in, line);  // header
    int rows = 0;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        std::istringstream row(line);
        long long seed = 0;
        int n = 0;
        row >> seed >> n;
        game::SubtractiveRandom generator(static_cast<std::int32_t>(seed));
        for (int k = 0; k < 10; ++k) {
            int expected = -1;
            row >> expected;
            ASSERT_EQ(generator.Draw(n), expected) << "seed " << seed << " n " << n << " draw " << k;
        }
        ++rows;
    }
    EXPECT_EQ(rows, 16);
}
