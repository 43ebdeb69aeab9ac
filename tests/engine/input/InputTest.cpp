// Device input as frames see it: presses and releases last one frame, the wheel axis, touch ids.

#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace engine;

// Runs two frames by hand. BeginFrame starts each one, dropping the down and up flags and the
// wheel movement while keeping held keys and buttons; the events that follow belong to that frame.
TEST(Input, PressesLastOneFrameAndHoldsLastUntilRelease) {
    // Input is global, so anything an earlier test left pressed or queued has to go first.
    Input::Reset();
    Input::BeginFrame();
    Input::OnKey(KeyCode::Escape, true);
    Input::OnMouseButton(0, true, {10, 20});
    Input::OnMouseWheel(2.f);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // A wheel movement of 2 reads as 0.2 on the axis, a tenth for each step.
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.2f);
    EXPECT_EQ(Input::mousePosition(), Vector2(10, 20));

    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FLOAT_EQ(Input::GetAxis("Mouse ScrollWheel"), 0.f);
    Input::OnKey(KeyCode::Escape, false);
    Input::OnMouseButton(0, false, {12, 20});
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetMouseButton(9)) << "out-of-range buttons read as up";

    // Pointer samples are queued apart from the per-frame flags: the press of the first frame is
    // still here beside the release of the second. Taking them empties the queue.
    const auto samples = Input::TakePointerSamples();
    ASSERT_EQ(samples.size(), 2u);
    EXPECT_EQ(samples[0].kind, PointerSample::Kind::Down);
    EXPECT_EQ(samples[0].pointerId, Input::kMousePointerId);
    EXPECT_EQ(samples[1].kind, PointerSample::Kind::Up);
    EXPECT_TRUE(Input::TakePointerSamples().empty());
}

TEST(Input, TouchesGetSmallIdsThatAreReused) {
    Input::Reset();
    Input::OnTouch(9001, TouchPhase::Began, {1, 1});
    Input::OnTouch(9002, TouchPhase::Began, {2, 2});
    Input::OnTouch(9001, TouchPhase::Moved, {5, 1});
    ASSERT_EQ(Input::touchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    // The delta is the new position minus the last one: (5, 1) - (1, 1) = (4, 0).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(4, 0));
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    Input::OnTouch(9001, TouchPhase::Ended, {5, 1});
    Input::OnTouch(9003, TouchPhase::Began, {3, 3});  // takes the freed id 0
    Input::OnTouch(9999, TouchPhase::Moved, {0, 0});  // never went down: ignored
    const auto samples = Input::TakePointerSamples();
    // Three Began, one Moved and one Ended make five; the unknown finger 9999 adds none. Samples 3
    // and 4 share pointer id 0 although they come from different fingers, 9001 going up and 9003
    // coming down.
    ASSERT_EQ(samples.size(), 5u);
    EXPECT_EQ(samples[3].kind, PointerSample::Kind::Up);
    EXPECT_EQ(samples[3].pointerId, 0);
    EXPECT_EQ(samples[4].pointerId, 0);
    Input::BeginFrame();
    // Fingers 9002 and 9003 remain.
    EXPECT_EQ(Input::touchCount(), 2) << "the ended touch is gone after its frame";
    Input::Reset();
}
