// One level's play on the play screen: the one count of differences left, seen the same through the
// play, the level world's hook and the change notifications, and the win raised once.

#include <gtest/gtest.h>

#include <vector>

#include "game/level/HogScene.h"
#include "game/level/LevelHooks.h"
#include "game/level/LocationAPI.h"
#include "game/play/LevelPlay.h"
#include "tests/game/camera/PreviewFixture.h"

namespace play_test {

using camera_test::PreviewFixture;

class LevelPlayTest : public PreviewFixture {};

TEST_F(LevelPlayTest, FindingEveryDifferenceCountsDownOnceAndRaisesTheWinOnce) {
    Open();
    ASSERT_EQ(game::LevelPlay::Instance(), play);
    EXPECT_EQ(game::LocationAPI::Instance()->GameDialog(), play) << "the level world sees the play screen";
    std::vector<int> counts;
    int wins = 0;
    play->RemainingChangedEvent.Add([&](int remaining) { counts.push_back(remaining); });
    play->WinEvent.Add([&] { ++wins; });

    // The three boxes on screen, tapped in picture 1, 2, 1; a tap on the found one changes nothing; then
    // the level scene finds the two left.
    const engine::Vector2 boxes[] = {{-80, -30}, {20, 40}, {120, -60}};
    for (int i = 0; i < 3; ++i) {
        const engine::Vector2 at = i % 2 ? Screen2(boxes[i].x, boxes[i].y) : Screen1(boxes[i].x, boxes[i].y);
        Down(0, at);
        Up(0, at);
        EXPECT_EQ(game::LevelHooks::RemainingCount(), 4 - i);
    }
    Down(0, Screen2(boxes[0].x, boxes[0].y));
    Up(0, Screen2(boxes[0].x, boxes[0].y));
    EXPECT_EQ(play->RemainingCount(), 2);
    EXPECT_EQ(wins, 0);
    game::HogScene::Instance()->Win();
    EXPECT_EQ(game::LevelHooks::RemainingCount(), 0);
    EXPECT_EQ(counts, (std::vector<int>{4, 3, 2, 1, 0}));
    EXPECT_EQ(wins, 1);
    EXPECT_TRUE(play->Won());
    EXPECT_EQ(play->TotalItemCount(), 5);
    EXPECT_EQ(Finds(), 5);
}

}  // namespace play_test
