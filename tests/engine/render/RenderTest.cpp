// Pixels drawn by the software renderer: sprites (flip, mirrored camera, order, layers, tint), meshes,
// viewports, and the frame read back and written as PNG.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SdlRenderDevice.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "tests/support/Harness.h"

using namespace engine;

namespace {

// A 64x64 frame seen by one camera at one world unit per pixel, centred on the origin.
class RenderFixture : public ::testing::Test {
protected:
    void SetUp() override {
        device = SdlRenderDevice::CreateSoftware(64, 64);
        ASSERT_TRUE(device);
        h.BuildScene("r", [&](Scene& s) {
            GameObject* c = s.CreateRoot("camera");
            c->transform().SetPosition({0, 0, -10});
            camera = c->AddComponent<Camera>();
            camera->orthographicSize = 32.f;
            camera->backgroundColor = Color::Black();
        });
    }
    void TearDown() override { Screen::Reset(); }

    SpriteRenderer* AddSprite(std::shared_ptr<Texture> tex, Vector3 pos, const char* name = "sprite") {
        GameObject* g = GameObject::Create(name);
        g->transform().SetPosition(pos);
        return g->AddComponent<SpriteRenderer>(Sprite::Create(std::move(tex), {0.5f, 0.5f}, 1.f));
    }
    // Draws and returns the pixel at screen (x, y) from the bottom-left, as 0..255 channels.
    std::array<int, 3> Pixel(int x, int y) {
        RenderSystem::DrawFrame(*device);
        auto frame = device->ReadPixels();
        const Color c = frame->GetPixel(x, y);
        return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
                static_cast<int>(std::lround(c.b * 255))};
    }
    static std::shared_ptr<Texture> Solid(int w, int hgt, Color c) {
        return std::make_shared<Texture>(w, hgt, c);
    }
    // Left half red, right half blue.
    static std::shared_ptr<Texture> RedBlue() {
        auto t = std::make_shared<Texture>(16, 16, Color::Red());
        for (int y = 0; y < 16; ++y)
            for (int x = 8; x < 16; ++x) t->SetPixel(x, y, {0, 0, 1, 1});
        t->Apply();
        return t;
    }

    testing_support::Harness h;
    std::unique_ptr<SdlRenderDevice> device;
    Camera* camera = nullptr;
};

using Rgb = std::array<int, 3>;
const Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0}, kGreen{0, 255, 0};

}  // namespace

TEST_F(RenderFixture, SpriteLandsWhereTheCameraSeesIt) {
    AddSprite(Solid(16, 16, Color::Red()), {8, 8, 0});
    // World (8, 8) is screen (40, 40); the sprite covers screen 32..47 on both axes.
    EXPECT_EQ(Pixel(40, 40), kRed);
    EXPECT_EQ(Pixel(33, 46), kRed);
    EXPECT_EQ(Pixel(30, 40), kBlack);
    EXPECT_EQ(Pixel(40, 49), kBlack);
}

TEST_F(RenderFixture, FlipsAndMirroredCamera) {
    SpriteRenderer* sr = AddSprite(RedBlue(), {0, 0, 0});
    struct Case {
        bool flipX, mirror;
        Rgb left, right;
    } cases[] = {{false, false, kRed, kBlue},
                 {true, false, kBlue, kRed},
                 {false, true, kBlue, kRed},
                 {true, true, kRed, kBlue}};
    for (const auto& c : cases) {
        sr->flipX = c.flipX;
        camera->mirrorX = c.mirror;
        EXPECT_EQ(Pixel(28, 32), c.left) << "flipX " << c.flipX << " mirror " << c.mirror;
        EXPECT_EQ(Pixel(36, 32), c.right) << "flipX " << c.flipX << " mirror " << c.mirror;
    }
    // A rotated sprite goes through the triangle path: a half turn swaps the halves too.
    sr->flipX = false;
    camera->mirrorX = false;
    sr->transform().SetRotationZ(180.f);
    EXPECT_EQ(Pixel(28, 32), kBlue);
    EXPECT_EQ(Pixel(36, 32), kRed);
}

TEST_F(RenderFixture, RotatedSpriteKeepsItsShapeAndTint) {
    // A 16x16 square turned by 45 degrees: a diamond reaching 11.3 pixels from its centre along the axes,
    // and empty where the square's corners were.
    SpriteRenderer* sr = AddSprite(Solid(16, 16, Color::Red()), {0, 0, 0});
    sr->transform().SetRotationZ(45.f);
    struct Case {
        int x, y;
        Rgb expected;
    } cases[] = {{32, 32, kRed},   {41, 32, kRed},   {32, 22, kRed},
                 {39, 39, kBlack}, {24, 24, kBlack}, {45, 32, kBlack}};
    for (const auto& c : cases) EXPECT_EQ(Pixel(c.x, c.y), c.expected) << c.x << "," << c.y;
    // Its colour's alpha blends it over what is below, as for an upright sprite.
    sr->color = {1, 1, 1, 0.5f};
    const Rgb half = Pixel(32, 32);
    EXPECT_NEAR(half[0], 128, 2);
    EXPECT_EQ(half[2], 0);
}

TEST_F(RenderFixture, OrderLayersAndTint) {
    SpriteRenderer* red = AddSprite(Solid(16, 16, Color::Red()), {0, 0, 0}, "red");
    SpriteRenderer* blue = AddSprite(Solid(16, 16, {0, 0, 1, 1}), {0, 0, 1}, "blue");
    EXPECT_EQ(Pixel(32, 32), kRed) << "equal order: the nearer sprite (smaller z) is on top";
    blue->sortingOrder = 1;
    EXPECT_EQ(Pixel(32, 32), kBlue) << "higher sorting order is on top";
    blue->gameObject()->SetLayer(8);
    camera->cullingMask = ~(1u << 8);
    EXPECT_EQ(Pixel(32, 32), kRed) << "layer 8 is not in the culling mask";
    red->color = {1, 1, 1, 0.5f};
    const Rgb half = Pixel(32, 32);
    EXPECT_NEAR(half[0], 128, 2) << "half-transparent red over black";
    red->gameObject()->SetActive(false);
    EXPECT_EQ(Pixel(32, 32), kBlack);
    // Half-transparent texels (no tint) blend over what is below.
    blue->gameObject()->SetLayer(0);
    red->gameObject()->SetActive(true);
    red->color = Color::White();
    red->sortingOrder = 2;
    red->sprite = Sprite::Create(Solid(16, 16, {1, 0, 0, 0.5f}), {0.5f, 0.5f}, 1.f);
    const Rgb mixed = Pixel(32, 32);
    EXPECT_NEAR(mixed[0], 128, 2);
    EXPECT_EQ(mixed[1], 0);
    EXPECT_NEAR(mixed[2], 127, 2);
}

TEST_F(RenderFixture, MeshWithVertexColoursAndOpacity) {
    GameObject* g = GameObject::Create("overlay");
    auto* mr = g->AddComponent<MeshRenderer>();
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-8, -8, 0}, {8, -8, 0}, {-8, 8, 0}, {8, 8, 0}};
    mesh->uv = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    mesh->colors = {Color::Green(), Color::Green(), Color::Green(), Color::Green()};
    mesh->triangles = {0, 1, 2, 1, 3, 2};
    mr->mesh = mesh;
    EXPECT_EQ(Pixel(32, 32), kGreen);
    EXPECT_EQ(Pixel(20, 32), kBlack);
    mr->material().SetFloat("_Opacity", 0.5f);
    EXPECT_NEAR(Pixel(32, 32)[1], 128, 3);
    mr->material().SetFloat("_Opacity", 1.f);
    mr->material().mainTexture = Solid(4, 4, {0, 0, 1, 1});
    mesh->colors.assign(4, Color::White());
    EXPECT_EQ(Pixel(32, 32), kBlue);
    mesh->name = "flashlight";
    mesh->triangles = {0, 1, 9};  // broken: nothing drawn, nothing crashes, one error
    EXPECT_EQ(Pixel(32, 32), kBlack);
    EXPECT_EQ(Pixel(32, 32), kBlack);
    EXPECT_EQ(h.log().Count(LogLevel::Error), 1);
    EXPECT_TRUE(h.log().ContainsFragment(LogLevel::Error, "Mesh <flashlight> on <overlay> is malformed"));
}

TEST_F(RenderFixture, SideBySideViewportsClearTheirOwnHalf) {
    camera->rect = {0, 0, 0.5f, 1};
    camera->backgroundColor = Color::Red();
    GameObject* c2 = GameObject::Create("camera2");
    c2->transform().SetPosition({0, 0, -10});
    auto* cam2 = c2->AddComponent<Camera>();
    cam2->rect = {0.5f, 0, 0.5f, 1};
    cam2->backgroundColor = {0, 0, 1, 1};
    EXPECT_EQ(Pixel(10, 10), kRed);
    EXPECT_EQ(Pixel(54, 60), kBlue);
}

TEST_F(RenderFixture, FrameReadBackAsPng) {
    testing_support::TempDir dir;
    AddSprite(Solid(16, 16, Color::Red()), {8, 8, 0});
    RenderSystem::SetDevice(device.get());
    RenderSystem::DrawFrame();
    auto frame = RenderSystem::ReadFrame();
    RenderSystem::SetDevice(nullptr);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(frame->SavePng(dir.File("shot.png")));
    auto back = Texture::LoadPng(dir.File("shot.png"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->width(), 64);
    EXPECT_EQ(back->height(), 64);
    EXPECT_EQ(back->GetPixel(40, 40), Color::Red());
    EXPECT_EQ(back->GetPixel(2, 2), Color::Black());
    EXPECT_TRUE(back->isOpaque());

    std::ofstream(dir.File("broken.png"), std::ios::binary) << "\x89PNG\r\n\x1a\nnot really";
    EXPECT_FALSE(Texture::LoadPng(dir.File("broken.png")));
    EXPECT_TRUE(h.log().ContainsFragment(LogLevel::Error, "broken.png"));
    EXPECT_FALSE(Texture::LoadPng(dir.File("missing.png")));
    EXPECT_FALSE(frame->SavePng(dir.File("no/such/folder/x.png")));
}
