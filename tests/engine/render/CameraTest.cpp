// Camera conversions on a 1920x1080 screen: full, half-width and mirrored viewports.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// One camera setup with a matching pair of points. The pair is checked in both directions, so
// `world` must be exactly what `screen` converts back to, including z.
struct Case {
    const char* name;
    Rect viewport;
    bool mirror;
    Vector2 cameraPos;
    Vector3 world;
    Vector3 screen;
};

// The tolerance of a hundredth of a unit or pixel absorbs float rounding in the round trips.
void ExpectNear(Vector3 a, Vector3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-2f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-2f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-2f) << what;
}

}  // namespace

// A half-width viewport is 960 pixels wide and so shows 480 world units on either side of the
// camera. In the right half, centred at pixel 1440, world x -480 lands on 1440 - 480 = 960.
// Mirroring flips the offset from the viewport's centre: -480 lands on 1440 + 480 = 1920, and 240
// on 1440 - 240 = 1200. With the camera at x 100, world x 200 is 100 units off centre, so the
// mirrored full view gives 960 - 100 = 860.
TEST(Camera, ConvertsBetweenWorldScreenAndViewport) {
    testing_support::Harness h;
    Screen::SetSize(1920, 1080);
    // Half-height 540 world units: one unit per pixel vertically. Camera at z = -10.
    const Case cases[] = {
        {"full, centre", {0, 0, 1, 1}, false, {0, 0}, {0, 0, 0}, {960, 540, 10}},
        {"full, top-right corner", {0, 0, 1, 1}, false, {0, 0}, {960, 540, 0}, {1920, 1080, 10}},
        {"full, moved camera", {0, 0, 1, 1}, false, {100, 50}, {100, 50, 0}, {960, 540, 10}},
        {"left half, centre", {0, 0, 0.5f, 1}, false, {0, 0}, {0, 0, 0}, {480, 540, 10}},
        {"left half, right edge", {0, 0, 0.5f, 1}, false, {0, 0}, {480, 540, 0}, {960, 1080, 10}},
        {"right half, centre", {0.5f, 0, 0.5f, 1}, false, {0, 0}, {0, 0, 0}, {1440, 540, 10}},
        {"right half, left edge", {0.5f, 0, 0.5f, 1}, false, {0, 0}, {-480, 0, 0}, {960, 540, 10}},
        {"mirrored right half, left world edge",
         {0.5f, 0, 0.5f, 1},
         true,
         {0, 0},
         {-480, 0, 0},
         {1920, 540, 10}},
        {"mirrored right half, inner point",
         {0.5f, 0, 0.5f, 1},
         true,
         {0, 0},
         {240, 270, 0},
         {1200, 810, 10}},
        {"mirrored full, moved camera", {0, 0, 1, 1}, true, {100, 0}, {200, 0, 0}, {860, 540, 10}},
    };
    GameObject* go = h.BuildScene("cams", [](Scene& s) { s.CreateRoot("cam")->AddComponent<Camera>(); })
                         ->GetRootGameObjects()
                         .front();
    Camera* cam = go->GetComponent<Camera>();
    cam->orthographicSize = 540.f;
    for (const Case& c : cases) {
        cam->rect = c.viewport;
        cam->mirrorX = c.mirror;
        // Screen z is the distance in front of the camera, so points at world z 0 have 10 there,
        // and converting back needs that 10 to recover z 0.
        go->transform().SetPosition({c.cameraPos.x, c.cameraPos.y, -10.f});
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen, c.name);
        ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, c.name);
        const Vector3 vp = cam->ScreenToViewportPoint(c.screen);
        ExpectNear(cam->ViewportToScreenPoint(vp), c.screen, c.name);
        ExpectNear(cam->ViewportToWorldPoint(vp), c.world, c.name);
    }
    // A point outside the viewport converts outside 0..1.
    cam->rect = {0.5f, 0, 0.5f, 1};
    cam->mirrorX = false;
    go->transform().SetPosition({0, 0, -10.f});
    // The left edge is at world x -480, so -600 gives (-600 + 480) / 960 = -0.125.
    EXPECT_LT(cam->WorldToViewportPoint({-600, 0, 0}).x, 0.f);
    // The screen size is global and would otherwise carry over to later tests.
    Screen::Reset();
}

// Cameras are listed by rising depth, not by creation, so `b` comes first with -1. Without an
// explicit choice the main camera is the first of them; SetAsMain overrides that, and disabling
// the chosen camera makes the lookup fall back to `b`.
TEST(Camera, MainAndDrawingOrder) {
    testing_support::Harness h;
    Camera *a = nullptr, *b = nullptr;
    h.BuildScene("cams", [&](Scene& s) {
        a = s.CreateRoot("a")->AddComponent<Camera>();
        b = s.CreateRoot("b")->AddComponent<Camera>();
    });
    a->depth = 5.f;
    b->depth = -1.f;
    auto all = Camera::AllCameras();
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0], b);
    EXPECT_EQ(Camera::main(), b);
    a->SetAsMain();
    EXPECT_EQ(Camera::main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::main(), b);
}
