// A flashlight level played as a player would: taps in the dark miss, a finger drags the light (the
// camera stays), the light follows the mouse, and both pictures keep their lights on the same spot.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/Objects.h"
#include "game/level/HogFlashlight.h"
#include "game/level/HogScene.h"
#include "game/play/FlashlightPlay.h"
#include "tests/game/camera/PreviewFixture.h"

namespace play_test {

using camera_test::PreviewFixture;
using engine::Vector2;

class FlashlightPlayTest : public PreviewFixture {
protected:
    void OpenFlashlight() {
        flashlight = true;
        Open();
        for (auto* f : engine::FindObjectsOfType<game::FlashlightPlay>()) light = f;
        ASSERT_TRUE(light && light->Light(0) && light->Light(1));
    }
    void Tap(int id, Vector2 at) {
        Down(id, at);
        Up(id, at);
    }
    void ExpectBothLightsAt(Vector2 world) {
        for (int picture = 0; picture < 2; ++picture) {
            EXPECT_NEAR(light->Light(picture)->Center().x, world.x, 0.5f) << picture;
            EXPECT_NEAR(light->Light(picture)->Center().y, world.y, 0.5f) << picture;
        }
    }
    game::FlashlightPlay* light = nullptr;
};

TEST_F(FlashlightPlayTest, OnlyWhatTheLightShowsCanBeFound) {
    OpenFlashlight();
    // The light starts on the picture's centre, 120 units across each way; the cup lies outside it.
    ExpectBothLightsAt({0, 0});
    Tap(0, Screen1(120, -60));
    EXPECT_EQ(Finds(), 0);
    EXPECT_EQ(Misses(), 1);
    Tap(0, Screen2(20, 40));  // the bell, inside the light
    EXPECT_EQ(Finds(), 1);

    // A finger drags the light 160 units to the right; the camera does not move.
    const engine::Vector3 camera = cam1->transform().position();
    Down(0, Screen1(-100, -100));
    Move(0, Screen1(-20, -100));
    Move(0, Screen1(60, -100));
    Up(0, Screen1(60, -100));
    EXPECT_EQ(cam1->transform().position().x, camera.x);
    ExpectBothLightsAt({160, 0});
    Tap(0, Screen1(120, -60));  // now the cup is lit
    EXPECT_EQ(Finds(), 2);

    // The mouse: the light sits just above it, in both pictures.
    Move(-1, Screen1(-80, -90));
    ExpectBothLightsAt({-80, -30});
    Tap(-1, Screen2(-80, -30));  // the apple
    EXPECT_EQ(Finds(), 3);
    EXPECT_EQ(Misses(), 1);

    // Zoomed in, the overlay still covers the whole picture (the overview map shows it dark too).
    Move(-1, Screen1(0, 0));
    Wheel(Screen1(0, 0), 1.f);
    harness.Step(2);
    ASSERT_LT(cam1->orthographicSize, 200.f);
    for (int picture = 0; picture < 2; ++picture) {
        const game::HogFlashlight* l = light->Light(picture);
        EXPECT_LE(l->Min().x, -400.f);
        EXPECT_GE(l->Max().x, 400.f);
        EXPECT_LE(l->Min().y, -200.f);
        EXPECT_GE(l->Max().y, 200.f);
    }

    // The win lifts the dark from both pictures.
    game::HogScene::Instance()->Win();
    harness.StepSeconds(0.6);
    for (int picture = 0; picture < 2; ++picture)
        EXPECT_EQ(light->Light(picture)->state(), game::HogFlashlight::State::Big) << picture;
}

TEST_F(FlashlightPlayTest, AnOrdinaryLevelHasNoFlashlight) {
    Open();
    EXPECT_TRUE(engine::FindObjectsOfType<game::FlashlightPlay>().empty());
    Tap(0, Screen1(120, -60));
    EXPECT_EQ(Finds(), 1);
}

}  // namespace play_test
