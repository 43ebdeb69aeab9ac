#pragma once
// A small level written on the fly in the scene-file format (an 800 x 400 picture, five 40 x 40 box items
// as the differences) and opened on the play screen, with helpers that press, move and lift pointers
// through the engine's input as a player would. Screen 1280 x 720: picture 1 on the left half, picture 2
// on the right; fully zoomed out the camera size is 200 and one world unit is 1.8 pixels.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/Math.h"
#include "game/camera/WorldController.h"
#include "game/level/HogWorld.h"
#include "game/play/GameDifferencesDialog.h"
#include "game/play/LevelPlay.h"
#include "tests/support/Harness.h"

namespace engine {
class Camera;
}

namespace camera_test {

class PreviewFixture : public ::testing::Test {
protected:
    static constexpr float kPixelsPerUnit = 1.8f;  // 720 px / (2 × 200)

    PreviewFixture();
    ~PreviewFixture() override;

    /// Writes the level and opens it on the play screen (one frame runs, so play has started); with
    /// `withScreen` the differences screen with its HUD is built over it, for a player who has completed
    /// `completedLevels` levels.
    void Open(bool mirror = false);

    /// Screen point of a world point in picture 1 (2) with the camera at the centre, fully zoomed out.
    static engine::Vector2 Screen1(float wx, float wy) {
        return {320.f + wx * kPixelsPerUnit, 360.f + wy * kPixelsPerUnit};
    }
    static engine::Vector2 Screen2(float wx, float wy) {
        return {960.f + wx * kPixelsPerUnit, 360.f + wy * kPixelsPerUnit};
    }

    /// One frame with one finger (or the mouse, id -1) event.
    void Down(int id, engine::Vector2 p);
    void Move(int id, engine::Vector2 p);
    void Up(int id, engine::Vector2 p);
    /// One frame with the mouse at `p` and the wheel turned by `notches`.
    void Wheel(engine::Vector2 p, float notches);
    /// Runs frames without input.
    void Idle(int frames = 1);

    int Finds();   // "Found" lines logged
    int Misses();  // "Miss" lines logged
    int TrackedPointers(const game::WorldController* c) const;

    testing_support::Harness harness;
    testing_support::TempDir dir;
    bool withScreen = false;
    bool flashlight = false;  // open it as a flashlight level
    int completedLevels = 0;
    game::LevelPlay* play = nullptr;
    game::GameDifferencesDialog* screen = nullptr;
    game::WorldController* c1 = nullptr;
    game::WorldController* c2 = nullptr;
    engine::Camera* cam1 = nullptr;
    engine::Camera* cam2 = nullptr;
    game::HogWorld* world1 = nullptr;
    game::HogWorld* world2 = nullptr;
};

}  // namespace camera_test
