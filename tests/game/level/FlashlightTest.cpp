// The flashlight overlay: its mesh, coverage of the view on any screen shape, pointing (clamped), the
// light's rim, the fades, and what the software renderer draws.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/level/HogFlashlight.h"
#include "tests/support/Harness.h"

namespace {

using engine::Vector2;
using game::HogFlashlight;

// A camera of half-height 500 on a 1000x1000 screen: one world unit per pixel, screen (500, 500) is the
// world origin.
class FlashlightTest : public ::testing::Test {
protected:
    // Builds the camera and the light but leaves Initialize to each test, so a test can change the
    // screen, viewport or camera position first. The scene owns both components; the fixture only
    // keeps pointers to them.
    void SetUp() override {
        engine::Screen::SetSize(1000, 1000);
        h.BuildScene("f", [&](engine::Scene& s) {
            engine::GameObject* c = s.CreateRoot("camera");
            c->transform().SetPosition({0, 0, -10});
            camera = c->AddComponent<engine::Camera>();
            camera->orthographicSize = 500.f;
            light = s.CreateRoot("Flashlight")->AddComponent<HogFlashlight>();
        });
    }
    // The screen size is global and would otherwise carry over into the next test.
    void TearDown() override { engine::Screen::Reset(); }
    // Reads the material value that the fades drive. It runs opposite to the darkness: it rises
    // while the light grows and is back at 0 in the Normal state, when everything around the light
    // is dark.
    float Opacity() const {
        return light->OverlayRenderer()->material().GetFloat(engine::Material::OpacityId());
    }

    testing_support::Harness h;
    engine::Camera* camera = nullptr;
    HogFlashlight* light = nullptr;
};

TEST_F(FlashlightTest, MeshIsTheDarkBandsAroundTheWindowAndStartsOnTheViewCentre) {
    light->Initialize(camera);
    const engine::Mesh* mesh = light->OverlayMesh();
    ASSERT_TRUE(mesh);
    ASSERT_TRUE(mesh->IsValid());
    EXPECT_EQ(mesh->name, "Flashlight");
    // Vertices 0, 1, 6 and 7 are the corners of the view and 2 to 5 those of the window. Two
    // triangles each make the bottom, left, top and right bands, and the last two fill the window
    // itself.
    const std::vector<int> triangles = {0, 1, 2, 1, 2, 3, 0, 2, 6, 6, 2, 4, 6, 4, 7,
                                        7, 4, 5, 1, 7, 3, 3, 7, 5, 2, 3, 4, 3, 5, 4};
    EXPECT_EQ(mesh->triangles, triangles);
    // Radius 0.6 of the half-height; the spot at the origin (pointed 0.3 of the half-height below it).
    EXPECT_FLOAT_EQ(light->Radius(), 300.f);
    EXPECT_NEAR(light->Center().x, 0.f, 1e-3);
    EXPECT_NEAR(light->Center().y, 0.f, 1e-3);
    // UICenter is the pointed screen position, not the spot: 500 - 0.3 * 500 = 350.
    EXPECT_NEAR(light->UICenter().y, 350.f, 1e-3);
    const engine::Vector3 expected[8] = {{-500, -500, 0}, {500, -500, 0}, {-300, -300, 0}, {300, -300, 0},
                                         {-300, 300, 0},  {300, 300, 0},  {-500, 500, 0},  {500, 500, 0}};
    // Each view corner repeats the UV of the window corner next to it. The bands therefore sample
    // only the border of the light's texture, while the whole 0 to 1 range is spread over the
    // window.
    const Vector2 uv[8] = {{0, 0}, {1, 0}, {0, 0}, {1, 0}, {0, 1}, {1, 1}, {0, 1}, {1, 1}};
    for (int i = 0; i < 8; ++i) {
        const auto u = static_cast<std::size_t>(i);
        EXPECT_NEAR(mesh->vertices[u].x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(mesh->vertices[u].y, expected[i].y, 1e-3) << i;
        EXPECT_EQ(mesh->uv[u].x, uv[i].x) << i;
        EXPECT_EQ(mesh->uv[u].y, uv[i].y) << i;
        EXPECT_EQ(mesh->colors[u], engine::Color::Black()) << i;
    }
}

TEST_F(FlashlightTest, OverlayCoversTheWholeViewOnEveryScreenShape) {
    struct Case {
        int w, h;
        engine::Rect viewport;
    };
    const Case cases[] = {
        {1920, 1080, {0, 0, 1, 1}},       {2340, 1080, {0, 0, 1, 1}}, {2520, 1080, {0, 0, 1, 1}},
        {2340, 1080, {0.5f, 0, 0.5f, 1}}, {1080, 1920, {0, 0, 1, 1}},
    };
    // Moved off the origin so that an overlay centred on the world instead of on the camera would
    // fail.
    camera->transform().SetPosition({120, -40, -10});
    for (const Case& c : cases) {
        engine::Screen::SetSize(c.w, c.h);
        camera->rect = c.viewport;
        // Initialize is called again for each shape; a repeated call has to rebuild the bounds
        // from the current screen and viewport.
        light->Initialize(camera);
        const engine::Rect view = camera->worldRect();
        EXPECT_NEAR(light->Min().x, view.xMin(), 1e-2) << c.w << "x" << c.h;
        EXPECT_NEAR(light->Max().x, view.xMax(), 1e-2) << c.w << "x" << c.h;
        EXPECT_NEAR(light->Min().y, view.yMin(), 1e-2) << c.w << "x" << c.h;
        EXPECT_NEAR(light->Max().y, view.yMax(), 1e-2) << c.w << "x" << c.h;
    }
}

TEST_F(FlashlightTest, PointingClampsToTheScreenAndPutsTheSpotAboveThePointer) {
    light->Initialize(camera);
    struct Case {
        Vector2 pointed, clamped;
    };
    const Case cases[] = {
        {{200, 700}, {200, 700}}, {{-50, 400}, {0, 400}},     {{1200, 400}, {1000, 400}},
        {{400, -10}, {400, 0}},   {{400, 5000}, {400, 1000}}, {{-1, -1}, {0, 0}},
    };
    for (const Case& c : cases) {
        light->SetPosition(c.pointed);
        EXPECT_EQ(light->UICenter().x, c.clamped.x) << c.pointed.x << "," << c.pointed.y;
        EXPECT_EQ(light->UICenter().y, c.clamped.y) << c.pointed.x << "," << c.pointed.y;
        EXPECT_NEAR(light->Center().x, c.clamped.x - 500.f, 1e-3);
        // World coordinates are screen ones less 500, and the spot sits 0.3 * 500 = 150 above the
        // pointer. The clamp applies to the pointer and not to the spot: (400, 5000) becomes (400,
        // 1000), and its spot at y = 650 lies above the view's top edge of 500.
        EXPECT_NEAR(light->Center().y, c.clamped.y - 500.f + 150.f, 1e-3);
    }
    // A drag moves the pointed position, and is clamped the same way.
    light->SetPosition({500, 500});
    light->SetDeltaPosition({30, -20});
    EXPECT_EQ(light->UICenter().x, 530.f);
    EXPECT_EQ(light->UICenter().y, 480.f);
    // Drags add up from the clamped position: 530 + 900 = 1430, which is held at 1000.
    light->SetDeltaPosition({900, 0});
    EXPECT_EQ(light->UICenter().x, 1000.f);
}

TEST_F(FlashlightTest, InRadiusCountsTheRimAsInside) {
    light->Initialize(camera);  // spot at screen (500, 500), radius 300 px
    struct Case {
        Vector2 pos;
        float multiplier;
        bool inside;
    };
    // The multiplier scales the squared radius, not the radius. With 0.25 the limit is 300 * 300 *
    // 0.25 = 22500, or 150 px, so 650 is inside and 651 is not. With 0 only the exact centre
    // counts.
    const Case cases[] = {
        {{500, 500}, 1.f, true},  {{800, 500}, 1.f, true},   {{801, 500}, 1.f, false},
        {{200, 500}, 1.f, true},  {{500, 800}, 1.f, true},   {{500, 199}, 1.f, false},
        {{679, 740}, 1.f, true},  // 299.4 px away, off the axes
        {{681, 741}, 1.f, false}, {{650, 500}, 0.25f, true}, {{651, 500}, 0.25f, false},
        {{500, 500}, 0.f, true},  {{501, 500}, 0.f, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(light->InRadius(c.pos, c.multiplier), c.inside)
            << c.pos.x << "," << c.pos.y << " x" << c.multiplier;
    // Grown, or fading, the whole picture counts as lit.
    light->Grow();
    // This corner is about 707 px from the spot, far beyond the radius, so the answer comes from
    // the state and already holds before a frame of the fade has run.
    EXPECT_TRUE(light->InRadius({0, 0}, 1.f));
    h.StepSeconds(1.0);
    EXPECT_EQ(light->state(), HogFlashlight::State::Big);
    EXPECT_TRUE(light->InRadius({0, 0}, 1.f));
    light->Shrink();
    h.StepSeconds(1.0);
    EXPECT_EQ(light->state(), HogFlashlight::State::Normal);
    // Back in the Normal state the distance decides again.
    EXPECT_FALSE(light->InRadius({0, 0}, 1.f));
}

TEST_F(FlashlightTest, ShrinkDuringAGrowJumpsBackAndFadesOut) {
    light->Initialize(camera);
    light->Grow();
    h.Step(15, 1.0 / 60.0);  // 0.25 s
    // A full fade takes 0.5 s, so 15 frames bring it halfway.
    EXPECT_NEAR(Opacity(), 0.5f, 1e-4);
    EXPECT_EQ(light->state(), HogFlashlight::State::Grow);
    light->Shrink();
    h.Step(1, 1.0 / 60.0);
    // The shrink doesn't carry on from 0.5. It restarts at 1 and falls by 2 per second, so one
    // frame leaves 1 - 2 / 60, about 0.967.
    EXPECT_NEAR(Opacity(), 1.f - 2.f / 60.f, 1e-4);
    // With the frame above this makes 30 frames, exactly one full fade.
    h.Step(29, 1.0 / 60.0);
    EXPECT_NEAR(Opacity(), 0.f, 1e-4);
    EXPECT_EQ(light->state(), HogFlashlight::State::Normal);
}

TEST(FlashlightDraw, DarkEverywhereButASoftRoundLightThatFollowsTheCamera) {
    testing_support::Harness h;
    engine::Screen::SetSize(200, 100);
    auto device = engine::SdlRenderDevice::CreateSoftware(200, 100);
    ASSERT_TRUE(device);
    engine::Camera* camera = nullptr;
    HogFlashlight* light = nullptr;
    h.BuildScene("d", [&](engine::Scene& s) {
        engine::GameObject* c = s.CreateRoot("camera");
        c->transform().SetPosition({0, 0, -10});
        camera = c->AddComponent<engine::Camera>();
        // Half the screen's height, so one world unit is again one pixel.
        camera->orthographicSize = 50.f;
        // On a white background with a black overlay, a pixel's red value tells directly how much
        // light gets through.
        camera->backgroundColor = engine::Color::White();
        light = s.CreateRoot("light")->AddComponent<HogFlashlight>();
    });
    light->Initialize(camera);
    // The spot is 0.3 * 50 = 15 px above the pointer, and the radius is 0.6 * 50 = 30 px.
    light->SetPosition({100, 35});  // spot at screen (100, 50), radius 30 px
    // Draws a new frame on each call, so a reading shows the scene as it is now; it does not
    // advance time.
    auto brightness = [&](int x, int y) {
        engine::RenderSystem::DrawFrame(*device);
        return device->ReadPixels()->GetPixel(x, y).r;
    };
    EXPECT_GT(brightness(100, 50), 0.98f);      // the middle of the light
    // 27 of 30 px is close to the rim and already more dark than lit, while halfway out, at 15 px,
    // the light still prevails.
    EXPECT_LT(brightness(100 + 27, 50), 0.5f);  // the soft rim
    EXPECT_GT(brightness(100 + 15, 50), 0.5f);
    for (const auto& [x, y] :
         {std::pair{1, 1}, {198, 98}, {1, 98}, {198, 1}, {100, 95}, {100, 5}, {10, 50}, {190, 50}})
        EXPECT_LT(brightness(x, y), 0.02f) << x << "," << y;  // every corner and band is dark
    // The camera pans: the overlay is rebuilt for the new view and the light stays on the screen spot.
    camera->transform().SetPosition({40, 10, -10});
    // Drawing alone doesn't run the scene, so a frame is stepped for the light to take up the
    // camera's new position before the reads.
    h.Step();
    EXPECT_GT(brightness(100, 50), 0.98f);
    EXPECT_LT(brightness(198, 98), 0.02f);
    EXPECT_LT(brightness(1, 1), 0.02f);
    // Grown, the dark is lifted.
    light->Grow();
    // Slightly longer than the 0.5 s fade, so the overlay has finished lifting and even a corner
    // shows the white background.
    h.StepSeconds(0.6);
    EXPECT_GT(brightness(1, 1), 0.98f);
    engine::Screen::Reset();
}

}  // namespace
