// Pixels drawn by the software renderer: sprites (flip, mirrored camera, order, layers, tint), meshes,
// viewports, and the frame read back and written as PNG.

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>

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

namespace {

// A texture of pseudo-random colours (the same for a seed), every texel opaque unless `holes`.
std::shared_ptr<Texture> Noise(int w, int hgt, unsigned seed, bool holes) {
    auto t = std::make_shared<Texture>(w, hgt);
    for (int y = 0; y < hgt; ++y)
        for (int x = 0; x < w; ++x) {
            seed = seed * 1664525u + 1013904223u;
            const float r = (seed >> 8 & 0xFF) / 255.f, g = (seed >> 16 & 0xFF) / 255.f;
            float a = 1.f;
            if (holes) a = (seed >> 4 & 3) == 0 ? 0.f : (seed >> 4 & 3) == 1 ? 0.4f : 1.f;
            t->SetPixel(x, y, {r, g, 0.5f, a});
        }
    t->Apply();
    return t;
}

// Clears a frame of `width` texels around a texture, leaving its inside as it was.
void ClearBorder(Texture& t, int width) {
    for (int y = 0; y < t.height(); ++y)
        for (int x = 0; x < t.width(); ++x)
            if (x < width || y < width || x >= t.width() - width || y >= t.height() - width)
                t.SetPixel(x, y, Color::Clear());
    t.Apply();
}

}  // namespace

TEST(SpriteSolidRect, FindsTheLargestOpaqueRectangle) {
    // An atlas: a 20x10 picture with a clear 2-texel frame at (4, 4), and a hole in a wide strip.
    auto atlas = std::make_shared<Texture>(64, 40, Color::Clear());
    for (int y = 4; y < 14; ++y)
        for (int x = 4; x < 24; ++x) atlas->SetPixel(x, y, Color::Red());
    for (int y = 20; y < 30; ++y)
        for (int x = 0; x < 60; ++x) atlas->SetPixel(x, y, x == 20 ? Color{1, 0, 0, 0.5f} : Color::Red());
    atlas->Apply();
    struct Case {
        Rect rect, solid;
    } cases[] = {
        {{2, 2, 24, 14}, {4, 4, 20, 10}},     // the picture inside its clear frame
        {{6, 6, 10, 4}, {6, 6, 10, 4}},       // wholly inside: all of it
        {{0, 20, 60, 10}, {21, 20, 39, 10}},  // split by a half-clear column: the wider side
        {{30, 0, 30, 18}, {}},                // nothing opaque
    };
    for (const auto& c : cases)
        EXPECT_EQ(Sprite::Create(atlas, c.rect)->solidRect(), c.solid) << c.rect.x << "," << c.rect.y;
    auto sprite = Sprite::Create(std::make_shared<Texture>(8, 8, Color::Red()));
    EXPECT_EQ(sprite->solidRect(), Rect(0, 0, 8, 8));
    sprite->texture()->SetPixel(0, 7, Color::Clear());  // a changed texture is looked at again
    sprite->texture()->Apply();
    EXPECT_EQ(sprite->solidRect(), Rect(1, 0, 7, 8));
}

TEST_F(RenderFixture, VisibleTexelRunsBlendLikeEveryTexel) {
    // One row of texels: clear, opaque, half and faint alpha in runs and gaps of every length the
    // renderer treats apart (short clear gaps, short and long opaque stretches), drawn 1:1, twice as wide,
    // and tinted over a grey background.
    const float alphas[] = {0,     0, 1, 1, 1, 0.5f, 0, 0, 0.25f, 1, 1, 1, 1,    1, 1, 1, 1, 1, 1,
                            0.75f, 0, 0, 0, 0, 0,    0, 0, 0,     0, 0, 1, 0.1f, 1, 1, 1, 0, 1, 0.6f};
    constexpr int kCount = static_cast<int>(std::size(alphas));
    auto tex = std::make_shared<Texture>(kCount, 1);
    for (int x = 0; x < kCount; ++x) tex->SetPixel(x, 0, {1, 0, 0, alphas[x]});
    tex->Apply();
    camera->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    SpriteRenderer* sr = AddSprite(tex, {0, 0, 0});
    struct Case {
        float scaleX;
        Color tint;
    } cases[] = {{1.f, Color::White()}, {2.f, Color::White()}, {1.f, {1, 1, 1, 0.5f}}, {1.5f, {0, 1, 1, 1}}};
    for (const auto& c : cases) {
        sr->transform().SetLocalScale({c.scaleX, 1, 1});
        sr->color = c.tint;
        RenderSystem::DrawFrame(*device);
        auto frame = device->ReadPixels();
        const float left = 32.f - kCount * c.scaleX / 2.f;
        for (int px = 0; px < 64; ++px) {
            const float centre = px + 0.5f - left;
            if (centre < 0.f || centre >= kCount * c.scaleX) continue;
            const float a = alphas[static_cast<int>(centre / c.scaleX)] * c.tint.a;
            const Color got = frame->GetPixel(px, 32);
            EXPECT_NEAR(got.r, c.tint.r * a + 0.5f * (1 - a), 2.5f / 255)
                << "scale " << c.scaleX << " px " << px;
            EXPECT_NEAR(got.g, 0.5f * (1 - a), 2.5f / 255) << "scale " << c.scaleX << " px " << px;
        }
    }
}

TEST_F(RenderFixture, CoveredPixelsAreSkippedWithoutChangingTheFrame) {
    // A background with a clear frame, stretched past the view; a mostly clear layer over it; an opaque
    // block, mirrored and scaled by a fraction, over both; a half-transparent block (it covers nothing)
    // and a turned block on top.
    auto bg = Noise(48, 48, 1, false);
    ClearBorder(*bg, 3);
    AddSprite(bg, {0, 0, 3})->transform().SetLocalScale({1.6f, 1.6f, 1});
    AddSprite(Noise(40, 30, 2, true), {-6, 4, 2});
    auto block = Noise(32, 28, 3, false);
    for (int y = 0; y < 28; ++y) block->SetPixel(0, y, {0, 0, 1, 0.5f});  // a soft left edge
    block->Apply();
    SpriteRenderer* opaque = AddSprite(block, {5.3f, -7.1f, 1});
    opaque->flipX = true;
    opaque->transform().SetLocalScale({1.37f, 1.21f, 1});
    AddSprite(Noise(12, 12, 4, false), {-12, -12, 0})->color = {1, 1, 1, 0.5f};
    AddSprite(Noise(10, 10, 5, false), {12, 14, -1})->transform().SetRotationZ(30.f);
    camera->backgroundColor = {0, 0.3f, 0, 1};

    // Counts the camera's clears and the pixels each sprite's quads may touch.
    struct CountingDevice : RenderDevice {
        explicit CountingDevice(RenderDevice& d) : inner(d) {}
        int width() const override { return inner.width(); }
        int height() const override { return inner.height(); }
        const char* name() const override { return inner.name(); }
        void SetClip(int x, int y, int w, int h) override {
            clip = {x, y, w, h};
            inner.SetClip(x, y, w, h);
        }
        void Clear(Color c) override {
            ++clears;
            inner.Clear(c);
        }
        void DrawQuad(const Texture* t, const Rect& s, const Rect& d, bool fx, bool fy, Color c,
                      BlendMode b) override {
            const float x0 = std::max(d.xMin(), clip[0] * 1.f),
                        x1 = std::min(d.xMax(), clip[0] + clip[2] * 1.f);
            const float y0 = std::max(d.yMin(), clip[1] * 1.f),
                        y1 = std::min(d.yMax(), clip[1] + clip[3] * 1.f);
            if (x1 > x0 && y1 > y0) area[t] += (x1 - x0) * (y1 - y0);
            inner.DrawQuad(t, s, d, fx, fy, c, b);
        }
        void DrawTriangles(const Texture* t, const std::vector<DeviceVertex>& v, const std::vector<int>& i,
                           BlendMode b) override {
            inner.DrawTriangles(t, v, i, b);
        }
        std::shared_ptr<Texture> ReadPixels() override { return inner.ReadPixels(); }
        RenderDevice& inner;
        std::array<int, 4> clip{0, 0, 64, 64};
        int clears = 0;
        std::map<const Texture*, float> area;
    };
    std::vector<std::uint8_t> frames[2];
    float bgArea[2] = {};
    int clears[2] = {};
    for (int culled = 0; culled < 2; ++culled) {
        RenderSystem::cullCovered = culled == 1;
        CountingDevice counting(*device);
        RenderSystem::DrawFrame(counting);
        frames[culled] = device->ReadPixels()->pixels();
        bgArea[culled] = counting.area[bg.get()];
        clears[culled] = counting.clears;
    }
    RenderSystem::cullCovered = true;
    EXPECT_EQ(frames[0], frames[1]) << "skipping covered pixels changes nothing that shows";
    EXPECT_EQ(clears[0], 1);
    EXPECT_EQ(clears[1], 0) << "the background covers the view: no clear";
    EXPECT_LT(bgArea[1], bgArea[0] - 1000) << "the background is not drawn under the opaque block";
}
