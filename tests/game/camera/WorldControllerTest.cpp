// The camera controllers of the two pictures, driven through the engine's input and event system as a
// player's fingers and mouse would drive them.

#include <gtest/gtest.h>

#include "engine/anim/Tween.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/MirrorFlipCamera.h"
#include "game/common/ComfortSettings.h"
#include "game/common/HogRules.h"
#include "game/play/PlayScreen.h"
#include "tests/game/camera/PreviewFixture.h"

using engine::Vector2;
using engine::Vector3;

namespace camera_test {

namespace {

// Hit box centres (world units) of three items on screen at the start, and a spot with nothing on it.
constexpr Vector2 kApple{-80.f, -30.f};
// The bell's box starts at 0, 20 and is 40 wide and high, so its centre is 20, 40.
constexpr Vector2 kBell{20.f, 40.f};
// Clear of every box: the cup ends at y -80 above it, and the egg starts at x 300.
constexpr Vector2 kEmpty{0.f, -150.f};

Vector2 Offset(Vector2 p, float dx, float dy) {
    return {p.x + dx, p.y + dy};
}

}  // namespace

// Each test starts from a freshly opened, unmirrored level with the camera at size 200.
class WorldControllerTest : public PreviewFixture {
protected:
    void SetUp() override { Open(); }

    Vector3 Pos1() const { return cam1->transform().localPosition(); }
    // The horizontal bound for a size: twice the picture half-height minus the visible half-width.
    float BoundX(float size) const {
        // The factor 0.5 is there because each picture gets half the screen width. At size 200 the
        // bound is 400 - 0.5 x 1.778 x 200, about 222.2.
        return 2.f * c1->OrthographicSizeMax() - 0.5f * (1280.f / 720.f) * size;
    }
    // Spreads (or closes) two fingers on picture 1 around its centre, from `from` to `to` pixels apart.
    void Pinch(float from, float to, int steps = 10) {
        // Both fingers stay down at the end, so a caller that goes on with other gestures has to
        // lift 0 and 1 itself, or keep using them.
        const Vector2 mid{320.f, 360.f};
        Down(0, Offset(mid, -from / 2.f, 0.f));
        Down(1, Offset(mid, from / 2.f, 0.f));
        // Each finger moves in a frame of its own, so the distance grows by half a step per frame.
        // From 40 to 600 in 10 steps, the fingers end at x 20 and 620, still inside picture 1.
        for (int i = 1; i <= steps; ++i) {
            const float d = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
            Move(0, Offset(mid, -d / 2.f, 0.f));
            Move(1, Offset(mid, d / 2.f, 0.f));
        }
    }
};

TEST_F(WorldControllerTest, ALongPressWithoutMovingIsATapAndFindsInBothPictures) {
    const Vector2 at = Screen1(kApple.x, kApple.y);
    int placed = 0;
    // Counts camera placements, to show further down that the tap raised none.
    c1->UpdateCameraEvent.Add([&](Vector3, float) { ++placed; });
    const Vector3 before = Pos1();
    Down(0, at);
    // Three seconds of holding must not turn the press into something else: a tap has no time
    // limit here.
    harness.StepSeconds(3.0);
    Move(0, Offset(at, 4.f, 3.f));  // within the drag threshold
    Up(0, Offset(at, 4.f, 3.f));
    EXPECT_EQ(Finds(), 1);
    EXPECT_EQ(Misses(), 0);
    // The tap was in picture 1 only, yet the find is entered in both worlds, while the remaining
    // count drops by just one.
    EXPECT_EQ(world1->indexFound, 1);
    EXPECT_EQ(world2->indexFound, 1);
    EXPECT_EQ(play->RemainingCount(), 4);
    EXPECT_EQ(TrackedPointers(c1), 0);
    EXPECT_EQ(Pos1(), before) << "a tap does not move the camera";
    EXPECT_EQ(placed, 0) << "nor announce a placement";

    // The camera has not moved, so Screen2 still gives the right pixel for the empty spot.
    Down(-1, Screen2(kEmpty.x, kEmpty.y));
    Up(-1, Screen2(kEmpty.x, kEmpty.y));
    EXPECT_EQ(Misses(), 1);
}

TEST_F(WorldControllerTest, ADragNeverTapsWithFingerOrMouse) {
    // The counters run over both passes, so zero after the mouse pass also covers the finger pass.
    for (int id : {0, -1}) {
        SCOPED_TRACE(id);
        const Vector2 at = Screen1(kBell.x, kBell.y);
        const float x0 = Pos1().x;
        Down(id, at);
        for (int i = 1; i <= 3; ++i) Move(id, Offset(at, 20.f * i, 0.f));
        EXPECT_LT(Pos1().x, x0) << "the picture follows the pointer to the right";
        // Back at the starting point the net movement is zero, so only the memory of having
        // dragged keeps the release from counting as a tap on the bell.
        Move(id, at);
        Up(id, at);  // released over the item it went down on
        EXPECT_EQ(Finds(), 0);
        EXPECT_EQ(Misses(), 0);
        EXPECT_EQ(TrackedPointers(c1), 0);
    }
}

TEST_F(WorldControllerTest, AThirdFingerDoesNothingAlsoAfterItLifts) {
    // Both fingers rest on empty spots, so that lifting them later gives two misses and no find.
    Down(0, Screen1(-150.f, -150.f));
    Down(1, Screen1(150.f, -150.f));
    const Vector3 before = Pos1();
    const float size = c1->OrthographicSizeCurrent();

    const Vector2 apple = Screen1(kApple.x, kApple.y);
    // The third finger first taps the apple and then drags from it. If it were tracked, the tap
    // would log a find and the drag would change the position or the size.
    Down(2, apple);
    Up(2, apple);
    Down(2, apple);
    for (int i = 1; i <= 3; ++i) Move(2, Offset(apple, 30.f * i, 20.f * i));
    Up(2, Offset(apple, 90.f, 60.f));
    EXPECT_EQ(Finds(), 0);
    EXPECT_EQ(Misses(), 0);
    EXPECT_EQ(Pos1(), before);
    EXPECT_EQ(c1->OrthographicSizeCurrent(), size);
    EXPECT_EQ(TrackedPointers(c1), 2);

    // The two fingers that hold the slots still tap; then a new finger is tracked again.
    Up(1, Screen1(150.f, -150.f));
    // Neither finger has moved since it went down, so each release is a tap on an empty spot.
    Up(0, Screen1(-150.f, -150.f));
    EXPECT_EQ(Misses(), 2);
    // The same finger id that was ignored before now gets a free slot and finds the apple.
    Down(2, apple);
    Up(2, apple);
    EXPECT_EQ(Finds(), 1);
}

TEST_F(WorldControllerTest, LiftingOneFingerOfAPinchRunsALastStepThenTheOtherFingerPans) {
    // The fingers start 200 pixels apart and the two moves spread them to 240, which zooms in.
    Down(0, {220.f, 360.f});
    Down(1, {420.f, 360.f});
    Move(0, {200.f, 360.f});
    Move(1, {440.f, 360.f});
    const float beforeLift = c1->OrthographicSizeCurrent();
    EXPECT_LT(beforeLift, c1->OrthographicSizeMax());

    // The release comes 30 pixels beyond the finger's last position, so the distance grows from
    // 240 to 270 in the lifting event itself. A controller that dropped the slot first would leave
    // the size unchanged.
    Up(1, {470.f, 360.f});  // moved apart once more as it lifts
    const float afterLift = c1->OrthographicSizeCurrent();
    EXPECT_LT(afterLift, beforeLift) << "the end of the drag is a last pinch step";
    EXPECT_EQ(TrackedPointers(c1), 1);
    EXPECT_EQ(Finds() + Misses(), 0);

    const Vector3 before = Pos1();
    Move(0, {170.f, 360.f});
    EXPECT_EQ(c1->OrthographicSizeCurrent(), afterLift);
    // The 360 pixels of half the screen height show one camera size in world units, so a pixel is
    // size / 360 units. At size 180, 30 pixels to the left would move the camera 15 units to the
    // right.
    EXPECT_NEAR(Pos1().x - before.x, 30.f * afterLift / 360.f, 1e-3f) << "one finger pans";
    Up(0, {170.f, 360.f});
    EXPECT_EQ(Finds() + Misses(), 0);
}

TEST_F(WorldControllerTest, PinchStopsExactlyAtTheZoomLimits) {
    // Spreading the fingers to 15 times their distance goes far beyond the twofold zoom, so the
    // size has to be held at its limit.
    Pinch(40.f, 600.f);
    // Compared exactly, not within a tolerance: the limit itself must be reached, here 200 x 0.5 =
    // 100, and the zoom is 200 / 100 = 2.
    EXPECT_EQ(c1->OrthographicSizeCurrent(), c1->OrthographicSizeMin());
    EXPECT_EQ(cam1->orthographicSize, 100.f);
    EXPECT_TRUE(c1->IsMaxZoom());
    EXPECT_EQ(c1->Zoom(), 2.f);

    // Closes the same two fingers, still down from Pinch, from 600 back to 40 pixels: the last
    // step puts them at x 300 and 340.
    for (int i = 1; i <= 10; ++i) {
        Move(0, {20.f + 28.f * i, 360.f});
        Move(1, {620.f - 28.f * i, 360.f});
    }
    EXPECT_EQ(c1->OrthographicSizeCurrent(), c1->OrthographicSizeMax());
    EXPECT_FALSE(c1->IsMaxZoom());
    EXPECT_EQ(c1->Zoom(), 1.f);
}

TEST_F(WorldControllerTest, FullyZoomedOutOnlyPansSidewaysWithinTheBounds) {
    const Vector2 from{320.f, 300.f};
    Down(0, from);
    // The view is as high as the picture at this size, so 200 pixels of upward drag leave no room
    // to move.
    for (int i = 1; i <= 5; ++i) Move(0, Offset(from, 0.f, 40.f * i));
    EXPECT_EQ(Pos1().y, 0.f);
    EXPECT_FALSE(c1->scrollObjectLeft->activeSelf()) << "no vertical indicator while fully zoomed out";
    // 1500 pixels are about 833 units, well past the bound of 222.2. The pointer leaves its
    // picture and even the screen on the way, and the drag still belongs to picture 1.
    for (int i = 1; i <= 10; ++i) Move(0, Offset(from, 150.f * i, 200.f));
    EXPECT_FLOAT_EQ(Pos1().x, -BoundX(200.f));
    // Runs from +1500 to -1500 pixels, about 1667 units, enough to cross the whole range of 444.4
    // to the other bound.
    for (int i = 1; i <= 20; ++i) Move(0, Offset(from, 1500.f - 150.f * i, 200.f));
    EXPECT_FLOAT_EQ(Pos1().x, BoundX(200.f));
    // Finger 0 has to be lifted here because Pinch puts it down again.
    Up(0, Offset(from, -1500.f, 200.f));

    // Zoomed in, the picture pans up and down and the vertical indicator shows.
    Pinch(40.f, 200.f, 4);
    // Lifted where it last was, so the size stays as it is, and finger 0 remains down to pan.
    Up(1, {420.f, 360.f});
    EXPECT_TRUE(c1->scrollObjectLeft->activeSelf());
    const float y0 = Pos1().y;
    Move(0, {220.f, 300.f});
    EXPECT_NE(Pos1().y, y0);
}

// With the picture 800 units wide, the bounds are about 266.7 at width 960, 177.8 at 1600 and
// 222.2 at 1280. The loop ends on the starting width.
TEST_F(WorldControllerTest, TheBoundsFollowTheScreenWhenItChangesShapeDuringPlay) {
    // Narrower, each half shows less of the picture, so a pan reaches further out; wider, less far.
    for (const int width : {960, 1600, 1280}) {
        engine::Screen::SetSize(width, 720);
        // No frame runs between the change of size and the checks, so the new layout is asked for
        // directly.
        c1->Relayout();
        const float bound =
            2.f * c1->OrthographicSizeMax() - 0.5f * (static_cast<float>(width) / 720.f) * 200.f;
        // The target lies far outside on purpose, so that the position reached is the bound
        // itself.
        c1->SetCameraPosition({-10000.f, 0.f, 0.f});
        EXPECT_FLOAT_EQ(Pos1().x, -bound) << width;
        c1->SetCameraPosition({10000.f, 0.f, 0.f});
        EXPECT_FLOAT_EQ(Pos1().x, bound) << width;
    }
}

TEST_F(WorldControllerTest, TheScrollIndicatorsShowTheVisiblePartInBothPictures) {
    for (game::WorldController* c : {c1, c2}) {
        SCOPED_TRACE(c->name());
        // The thumb's share of its track is the visible share of the picture: 177.8 of 400 units
        // in half-widths, about 0.444.
        auto* track = c->scrollObjectDown->GetComponent<engine::RectTransform>();
        const float w = track->size().x;
        // A view of 2 x 177.8 units of an 800-unit picture.
        EXPECT_NEAR(c->rtScrollDown->size().x, w * (1280.f / 720.f * 0.5f * 200.f) / 400.f, 1e-3f);
    }
    c1->SetCameraPosition({1000.f, 0.f, 0.f});  // the right end
    for (game::WorldController* c : {c1, c2}) {
        SCOPED_TRACE(c->name());
        const float w = c->scrollObjectDown->GetComponent<engine::RectTransform>()->size().x;
        // Positions are measured from the middle of the track, so the thumb's right edge is its
        // centre plus half its width, and the track ends at w / 2.
        const float right = c->rtScrollDown->transform().localPosition().x + c->rtScrollDown->size().x / 2.f;
        EXPECT_NEAR(right, w / 2.f, 1e-3f) << "the thumb reaches the right end of its track";
    }
    Pinch(40.f, 600.f);  // to the limit: half the picture's height in view
    for (game::WorldController* c : {c1, c2}) {
        SCOPED_TRACE(c->name());
        EXPECT_TRUE(c->scrollObjectLeft->activeSelf());
        // The size is now 100 of 200, so half the height is visible and the vertical thumb takes
        // half its track.
        const float h = c->scrollObjectLeft->GetComponent<engine::RectTransform>()->size().y;
        EXPECT_NEAR(c->rtScrollLeft->size().y, h / 2.f, 1e-3f);
    }
}

// A notch zooms by a ratio (the default), or by a fixed step of 10 units (ratio 0).
class WheelZoom : public WorldControllerTest, public ::testing::WithParamInterface<float> {
protected:
    // The ratio is static and outlives the fixture, so the default goes back here for the tests
    // that run later.
    void TearDown() override {
        game::WorldController::wheelZoomRatio = 1.15f;
        WorldControllerTest::TearDown();
    }
};

TEST_P(WheelZoom, TheWheelZoomsAroundTheMouse) {
    const float ratio = GetParam();
    game::WorldController::wheelZoomRatio = ratio;
    // From size 200, ratio 1.15 gives about 173.9 and the fixed step gives 190.
    const float oneNotch = ratio > 0.f ? 200.f / ratio : 190.f;
    const Vector2 mouse = Screen1(20.f, 0.f);
    Move(-1, mouse);  // the mouse enters the picture
    Wheel(mouse, 1.f);
    EXPECT_FLOAT_EQ(c1->OrthographicSizeCurrent(), oneNotch);
    // To keep world x 20 under the mouse the camera has to shift as it zooms: by about 2.6 units
    // at size 173.9, by 1 unit at size 190.
    const Vector3 under = cam1->ScreenToWorldPoint({mouse.x, mouse.y, 0.f});
    EXPECT_NEAR(under.x, 20.f, 1e-3f);
    EXPECT_NEAR(under.y, 0.f, 1e-3f);
    EXPECT_FLOAT_EQ(cam2->orthographicSize, oneNotch) << "the other picture follows";

    // Even at 10 units a notch, 30 notches ask for 300 units, so the size stops at the maximum.
    // This also resets the start for the notch over picture 2.
    Wheel(mouse, -30.f);
    EXPECT_EQ(c1->OrthographicSizeCurrent(), c1->OrthographicSizeMax());

    // Over the other picture only that one takes the wheel (both would zoom two notches).
    const Vector2 over2{940.f, 360.f};
    Move(-1, over2);
    Wheel(over2, 1.f);
    // Picture 2 took the wheel and picture 1 shows the same size as its follower, so one notch in
    // both is the expected result.
    EXPECT_FLOAT_EQ(cam2->orthographicSize, oneNotch);
    EXPECT_FLOAT_EQ(cam1->orthographicSize, oneNotch);
}

// One value for each way of zooming: above 0 the ratio applies, at 0 the fixed step.
INSTANTIATE_TEST_SUITE_P(ByRatioAndByStep, WheelZoom, ::testing::Values(1.15f, 0.f));

TEST_F(WorldControllerTest, ArrowKeysPanAndPlusMinusZoomBothPictures) {
    // Holds a key for the given number of frames and releases it in one more. With 1, Idle gets 0
    // and the release follows directly.
    auto press = [&](engine::KeyCode key, int frames) {
        engine::Input::BeginFrame();
        engine::Input::OnKey(key, true);
        harness.Step();
        Idle(frames - 1);
        engine::Input::BeginFrame();
        engine::Input::OnKey(key, false);
        harness.Step();
    };
    // A press for a single frame zooms by exactly one notch, 200 / 1.15 or about 173.9.
    press(engine::KeyCode::Plus, 1);
    EXPECT_FLOAT_EQ(c1->OrthographicSizeCurrent(), 200.f / 1.15f);
    EXPECT_FLOAT_EQ(cam2->orthographicSize, 200.f / 1.15f) << "the other picture follows";
    const float x0 = Pos1().x;
    press(engine::KeyCode::Right, 10);
    EXPECT_GT(Pos1().x, x0) << "right shows more of the right side";
    EXPECT_FLOAT_EQ(cam2->transform().localPosition().x, Pos1().x);
    const float x1 = Pos1().x;
    press(engine::KeyCode::Left, 10);
    EXPECT_LT(Pos1().x, x1);
    press(engine::KeyCode::Minus, 1);
    EXPECT_FLOAT_EQ(c1->OrthographicSizeCurrent(), c1->OrthographicSizeMax());

    // Both are switched off so that neither can take the key. The size is at its maximum, where
    // Plus would otherwise zoom in visibly.
    c1->Enabled(false);  // paused or in a dialog: the keys do nothing
    c2->Enabled(false);
    press(engine::KeyCode::Plus, 1);
    EXPECT_FLOAT_EQ(c1->OrthographicSizeCurrent(), c1->OrthographicSizeMax());
}

TEST_F(WorldControllerTest, WithLessMotionTheCameraIsAtOnceWhereAMoveWouldEnd) {
    // The setting is global. The checks below are EXPECTs, which do not leave the test on failure,
    // so the last line still restores it.
    game::ComfortSettings::Current().reducedMotion = true;
    c1->ZoomIn({50.f, 20.f, 0.f});
    // No frame has run since the call, so both the absent tween and the final size show that the
    // camera was placed directly.
    EXPECT_EQ(engine::Tween::Count(c1->gameObject()), 0);
    EXPECT_EQ(c1->OrthographicSizeCurrent(), c1->OrthographicSizeMin());
    // At size 100 the bound is about 311.1, so the target 50 is reached unclamped.
    EXPECT_EQ(Pos1().x, 50.f);
    EXPECT_FLOAT_EQ(cam2->transform().localPosition().x, 50.f) << "the other picture follows";
    c1->ZoomOut({});
    EXPECT_EQ(c1->OrthographicSizeCurrent(), c1->OrthographicSizeMax());
    game::ComfortSettings::Current().reducedMotion = false;
}

TEST_F(WorldControllerTest, ZoomOutWhenZoomedOutOnlyMovesAndEndsOnTheMiddleLine) {
    // The size is already at its maximum, so one tween for the position is enough. The target y of
    // 80 becomes 0, as the full height leaves no vertical room.
    c1->ZoomOut({50.f, 80.f, 0.f});
    EXPECT_EQ(engine::Tween::Count(c1->gameObject()), 1);
    harness.StepSeconds(1.0);
    EXPECT_EQ(Pos1().y, 0.f);
    EXPECT_EQ(Pos1().x, 50.f);
    EXPECT_EQ(c1->OrthographicSizeCurrent(), c1->OrthographicSizeMax());

    // A new move replaces the running one.
    c1->ZoomIn({100.f, 50.f, 0.f});
    // Zooming in takes two tweens, one for the position and one for the size.
    EXPECT_EQ(engine::Tween::Count(c1->gameObject()), 2);
    harness.StepSeconds(0.2);
    c1->ZoomOut({});
    // Still two, not four: the running pair was removed when the new pair started, so they cannot
    // pull the camera in different directions.
    EXPECT_EQ(engine::Tween::Count(c1->gameObject()), 2);
    harness.StepSeconds(1.0);
    EXPECT_EQ(c1->OrthographicSizeCurrent(), c1->OrthographicSizeMax());
    // The target is given without a depth, and the camera keeps its own z.
    EXPECT_EQ(Pos1(), Vector3(0.f, 0.f, Pos1().z));
    EXPECT_EQ(cam2->transform().localPosition(), Pos1());
}

TEST_F(WorldControllerTest, TheScrollTutorialJumpsToTheLeftEndAndGlidesBackWithEaseOut) {
    const float b = BoundX(200.f);
    c1->SetTutorialScrollPosition();
    EXPECT_FLOAT_EQ(Pos1().x, -b);
    EXPECT_EQ(cam2->transform().localPosition(), Pos1());
    c1->ScrollWithTime({}, 5.f);
    harness.StepSeconds(2.5, 0.25);
    // Half way through, 1 - 2^-5 of the way is done.
    EXPECT_NEAR(Pos1().x, -b / 32.f, 1e-2f);
    // 5.5 seconds in all pass the end of the move, so the target is hit exactly and the tween is
    // gone.
    harness.StepSeconds(3.0, 0.25);
    EXPECT_EQ(Pos1().x, 0.f);
    EXPECT_EQ(engine::Tween::Count(c1->gameObject()), 0);
}

TEST_F(WorldControllerTest, APanOrZoomOfOnePictureMovesTheOtherAtOnceWithoutEcho) {
    int raised1 = 0, raised2 = 0;
    c1->UpdateCameraEvent.Add([&](Vector3, float) { ++raised1; });
    c2->UpdateCameraEvent.Add([&](Vector3, float) { ++raised2; });

    Pinch(40.f, 200.f, 4);  // picture 1 zooms in
    EXPECT_EQ(cam2->orthographicSize, cam1->orthographicSize);
    EXPECT_EQ(cam2->transform().localPosition(), Pos1());
    Up(0, {220.f, 360.f});
    Up(1, {420.f, 360.f});

    // The pinch has raised events already, so the counters start again for the pan of picture 2.
    raised1 = raised2 = 0;
    const Vector2 from{960.f, 360.f};
    Down(5, from);
    Move(5, Offset(from, 40.f, 30.f));  // picture 2 pans
    EXPECT_GT(raised2, 0);
    // If applying the copied position raised an event too, the two controllers would keep
    // answering each other.
    EXPECT_EQ(raised1, 0) << "the copy raises nothing back";
    EXPECT_EQ(Pos1(), cam2->transform().localPosition());
    Up(5, Offset(from, 40.f, 30.f));

    // A follower that may not zoom still follows the position.
    c2->canZoom = false;
    const float size2 = cam2->orthographicSize;
    Pinch(40.f, 300.f, 4);
    EXPECT_EQ(cam2->orthographicSize, size2);
    EXPECT_EQ(cam2->transform().localPosition(), Pos1());
}

TEST_F(WorldControllerTest, AfterAPauseNoPointerIsTracked) {
    const Vector2 apple = Screen1(kApple.x, kApple.y);
    Down(0, apple);
    // The pause comes while the finger is down, and no frame runs between pausing and resuming.
    engine::GameLoop::NotifyApplicationPause(true);
    engine::GameLoop::NotifyApplicationPause(false);
    EXPECT_EQ(TrackedPointers(c1), 0);
    const Vector3 before = Pos1();
    // The finger is still on the screen but has not gone down anew, so its moves and its release
    // must not be picked up again.
    for (int i = 1; i <= 3; ++i) Move(0, Offset(apple, 30.f * i, 0.f));
    EXPECT_EQ(Pos1(), before);
    Up(0, apple);
    EXPECT_EQ(Finds() + Misses(), 0);

    // A fresh press is tracked as usual, so the pause has not left the slots blocked.
    Down(0, apple);
    Up(0, apple);
    EXPECT_EQ(Finds(), 1);
}

TEST_F(WorldControllerTest, ADisabledControllerTapsNothing) {
    c1->Enabled(false);
    // Both a hit and an empty spot return false, and neither logs a find or a miss.
    EXPECT_FALSE(c1->Tap(Screen1(kApple.x, kApple.y)));
    EXPECT_FALSE(c1->Tap(Screen1(kEmpty.x, kEmpty.y)));
    EXPECT_EQ(Finds() + Misses(), 0);
    c1->Enabled(true);
    // The same point as before now succeeds, so it was the switch and not the place that stopped
    // the tap.
    EXPECT_TRUE(c1->Tap(Screen1(kApple.x, kApple.y)));
}

class MirroredPictureTest : public PreviewFixture {
protected:
    void SetUp() override { Open(true); }
};

TEST_F(MirroredPictureTest, TheMirroredCameraConvertsScreenToWorldMirrored) {
    // An ASSERT, because the next line dereferences flipCamera.
    ASSERT_TRUE(c2->flipCamera);
    EXPECT_TRUE(c2->flipCamera->flipHorizontal);
    EXPECT_FALSE(cam1->mirrorX);
    // The apple lies left of the centre; in the mirrored picture it shows right of the centre.
    const Vector2 shown{960.f - kApple.x * kPixelsPerUnit, 360.f + kApple.y * kPixelsPerUnit};
    // The apple at world x -80 shows at 960 + 144 = 1104 pixels, and the conversion has to lead
    // back to -80, not to +80.
    const Vector3 w = cam2->ScreenToWorldPoint({shown.x, shown.y, 0.f});
    EXPECT_NEAR(w.x, kApple.x, 1e-3f);
    EXPECT_NEAR(w.y, kApple.y, 1e-3f);
    const Vector3 back = cam2->WorldToScreenPoint(w);
    EXPECT_NEAR(back.x, shown.x, 1e-3f);

    // This pixel, x 816, is world x +80 in the mirrored picture, where no item lies at that
    // height, so the tap is a miss.
    Down(0, Screen2(kApple.x, kApple.y));  // where it would be unmirrored: nothing there
    Up(0, Screen2(kApple.x, kApple.y));
    EXPECT_EQ(Misses(), 1);
    Down(0, shown);
    Up(0, shown);
    EXPECT_EQ(Finds(), 1);
}

}  // namespace camera_test

namespace camera_test {

class WideScreenTest : public PreviewFixture {
protected:
    // Each half is 1000 x 200 pixels: fully zoomed out it shows more than the picture's width.
    void SetUp() override {
        // Set before Open, so the level is laid out for this shape. The base constructor's reset
        // of the screen has already run by now.
        engine::Screen::SetSize(2000, 200);
        Open();
    }
};

TEST_F(WideScreenTest, WithANegativeBoundTheLowerLimitIsTestedFirst) {
    // Visible half-width 0.5 x 10 x 200 = 1000 against a picture half-width of 400: the bound is -600.
    // Below 600 a coordinate goes to 600, anything else to -600; the opening move ends on 600 itself.
    EXPECT_EQ(cam1->transform().localPosition().x, -600.f);
    // The return value is the distance moved: from -600 to 600 is 1200. The request of -700 lies
    // below the lower limit of 600, which is the negated bound.
    EXPECT_EQ(c1->SetCameraPosition({-700.f, 0.f, 0.f}), engine::Vector2(1200.f, 0.f));
    EXPECT_EQ(cam1->transform().localPosition().x, 600.f);
    // 599 is below 600 as well, and the camera is there already, so the distance is 0.
    EXPECT_EQ(c1->SetCameraPosition({599.f, 0.f, 0.f}), engine::Vector2(0.f, 0.f));
    // 700 is not below the lower limit, so the upper limit of -600 applies, and the camera moves
    // by -1200.
    EXPECT_EQ(c1->SetCameraPosition({700.f, 0.f, 0.f}), engine::Vector2(-1200.f, 0.f));
    EXPECT_EQ(cam1->transform().localPosition().x, -600.f);
}

}  // namespace camera_test

namespace camera_test {

class OneSlotTest : public PreviewFixture {
protected:
    void SetUp() override {
        // Must come after the base constructor, which turns zoom on, and before Open, so that the
        // controllers are built with a single pointer slot.
        game::HogRules::UseZoom = false;
        Open();
    }
    void TearDown() override { game::HogRules::UseZoom = true; }
};

TEST_F(OneSlotTest, WithZoomOffOnePointerPansAndTapsAndAnyOtherIsIgnored) {
    ASSERT_EQ(c1->Pointers().size(), 1u);
    const Vector2 apple = Screen1(-80.f, -30.f);
    // World point 0, -144.4, an empty spot, so the drag does not start on an item.
    const Vector2 from{320.f, 100.f};
    Down(0, from);
    Down(-1, apple);  // the slot is taken: the mouse is not tracked
    Up(-1, apple);
    EXPECT_EQ(Finds() + Misses(), 0);

    const float x0 = cam1->transform().localPosition().x;
    // Dragging left by 90 pixels moves the camera right. This also shows that the ignored mouse
    // has not disturbed the slot held by finger 0.
    for (int i = 1; i <= 3; ++i) Move(0, {from.x - 30.f * i, from.y});
    EXPECT_GT(cam1->transform().localPosition().x, x0);
    Up(0, {from.x - 90.f, from.y});
    EXPECT_EQ(TrackedPointers(c1), 0);
    EXPECT_EQ(Finds() + Misses(), 0);

    // The pan has shifted the apple on the screen, so its pixel is taken from the camera; Screen1
    // holds only for a centred camera.
    const Vector2 appleNow = cam1->WorldToScreenPoint({-80.f, -30.f, 0.f}).XY();
    Down(-1, appleNow);
    Up(-1, appleNow);
    EXPECT_EQ(Finds(), 1);
}

}  // namespace camera_test

namespace camera_test {

TEST(PlayScreenBuildTest, AMissingLevelIsAnErrorNamingItsFileAndBuildsNothing) {
    testing_support::Harness harness;
    testing_support::TempDir dir;
    // Starts as true, so that false proves both that the callback ran and that Build returned
    // null.
    bool built = true;
    harness.BuildScene("Hog", [&](engine::Scene& scene) {
        built = nullptr != game::PlayScreen::Build(scene, dir.path(),
                                                   std::string(DIFFGAME_SOURCE_DIR) + "/assets/levels/common",
                                                   "nowhere");
    });
    EXPECT_FALSE(built);
    EXPECT_TRUE(harness.log().ContainsFragment(engine::LogLevel::Error, "nowhere/nowhere.level.json"));
    // Neither the play object nor a controller may be left in the scene after the failed build.
    EXPECT_EQ(engine::FindObjectOfType<game::LevelPlay>(), nullptr);
    EXPECT_EQ(engine::FindObjectOfType<game::WorldController>(), nullptr);
}

}  // namespace camera_test

namespace camera_test {

// The comfort setting's tap tolerance: a tap a few pixels beside a difference finds it within the
// tolerance and misses beyond it; without one, only a tap on the difference finds it.
struct ToleranceCase {
    game::ComfortSettings::TapTolerance tolerance;
    float pixelsBeside;  // right of the apple's right edge
    // Whether the tap must log a find; if not, it must log exactly one miss.
    bool found;
};

// Has no SetUp that opens the level, because each case first has to set its own tolerance.
class TapTolerance : public PreviewFixture, public ::testing::WithParamInterface<ToleranceCase> {
protected:
    // The setting is global, so it goes back to its default value for the tests that follow.
    ~TapTolerance() override { game::ComfortSettings::Current().tapTolerance = {}; }
};

TEST_P(TapTolerance, FindsWithinItsReachAndMissesBeyond) {
    const ToleranceCase c = GetParam();
    game::ComfortSettings::Current().tapTolerance = c.tolerance;
    Open();
    // The edge lies at pixel 212, 306. A tap 9 pixels beside it is 5 world units off the box.
    const engine::Vector2 edge = Screen1(-60.f, -30.f);  // the apple's box: x -100..-60, y -50..-10
    const engine::Vector2 at{edge.x + c.pixelsBeside, edge.y};
    Down(0, at);
    Up(0, at);
    EXPECT_EQ(Finds(), c.found ? 1 : 0);
    EXPECT_EQ(Misses(), c.found ? 0 : 1);
}

using Tolerance = game::ComfortSettings::TapTolerance;
// The cases enclose the reach from both sides: Small ends between 9 and 16 pixels, Large between
// 36 and 48. The bell is more than 100 pixels from all these taps, so a find can only be the
// apple.
INSTANTIATE_TEST_SUITE_P(Reach, TapTolerance,
                         ::testing::Values(ToleranceCase{Tolerance::Off, 4.f, false},
                                           ToleranceCase{Tolerance::Small, 9.f, true},
                                           ToleranceCase{Tolerance::Small, 16.f, false},
                                           ToleranceCase{Tolerance::Medium, 20.f, true},
                                           ToleranceCase{Tolerance::Large, 36.f, true},
                                           ToleranceCase{Tolerance::Large, 48.f, false}));

}  // namespace camera_test
