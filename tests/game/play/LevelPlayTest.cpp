// One level's play on the play screen: the one count of differences left, seen the same through the
// play, the level world's hook and the change notifications, and the win raised once.

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "game/camera/WorldController.h"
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

namespace play_test {

// A screen taller than wide stacks the pictures, the first on top; taps land on the item under them in
// either picture, and a resize across the square lays the same play out side by side.
class PortraitLayoutTest : public PreviewFixture {
protected:
    void TearDown() override { engine::Screen::SetSize(1280, 720); }
    void TapWorld(const engine::Camera* cam, engine::Vector2 world) {
        const engine::Vector3 s = cam->WorldToScreenPoint({world.x, world.y, 0.f});
        Down(0, {s.x, s.y});
        Up(0, {s.x, s.y});
    }
};

TEST_F(PortraitLayoutTest, StackedPicturesTakeTapsOnTheirOwnItemsAndAResizeKeepsThePlay) {
    engine::Screen::SetSize(720, 1280);
    Open();
    ASSERT_TRUE(play->Portrait());
    EXPECT_EQ(cam1->rect, engine::Rect(0.f, 0.5f, 1.f, 0.5f)) << "the first picture on top";
    EXPECT_EQ(cam2->rect, engine::Rect(0.f, 0.f, 1.f, 0.5f));

    // Each box tapped where the camera shows it; it lies in that picture's half of the screen.
    const struct {
        engine::Vector2 box;
        bool first;
    } taps[] = {{{-80, -30}, true}, {{20, 40}, false}};
    int remaining = 5;
    for (const auto& t : taps) {
        const engine::Camera* cam = t.first ? cam1 : cam2;
        const engine::Vector3 s = cam->WorldToScreenPoint({t.box.x, t.box.y, 0.f});
        EXPECT_EQ(s.y > 640.f, t.first) << "on the picture's own half";
        TapWorld(cam, t.box);
        EXPECT_EQ(play->RemainingCount(), --remaining);
    }
    const float zoomed = c1->OrthographicSizeCurrent();

    // Turned across the square: side by side again, the same play, the controllers' bounds follow.
    engine::Screen::SetSize(1280, 720);
    engine::Canvas::UpdateAllLayouts();
    Idle(1);
    EXPECT_FALSE(play->Portrait());
    EXPECT_EQ(cam1->rect, engine::Rect(0.f, 0.f, 0.5f, 1.f));
    EXPECT_EQ(cam2->rect, engine::Rect(0.5f, 0.f, 0.5f, 1.f));
    EXPECT_EQ(play->RemainingCount(), 3);
    EXPECT_FLOAT_EQ(c1->OrthographicSizeCurrent(), zoomed) << "the zoom stays";
    TapWorld(cam1, {120, -60});
    EXPECT_EQ(play->RemainingCount(), 2);
    EXPECT_EQ(Finds(), 3);
}

}  // namespace play_test
