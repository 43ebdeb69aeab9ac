// The software device draws an opaque texture the same on its first draw (when its device copy is made)
// and on every later one: pixel for pixel, with a part of the texture, enlarged a little, clipped by the
// surface's edge, and after the pixels change. A texture shrunk to a quarter shows the mean of its texels
// (from its halved copies, made again when the pixels change), and a plain colour draws as the same
// colour from any texture would.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/SdlRenderDevice.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

constexpr int kSurfaceW = 40, kSurfaceH = 20;

// 21 x 9 (an odd width, so runs end off the processor's block sizes), every texel a different colour.
std::shared_ptr<Texture> Pattern() {
    std::vector<std::uint8_t> rgba(21 * 9 * 4);
    for (std::size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = static_cast<std::uint8_t>(i * 3);
        rgba[i + 1] = static_cast<std::uint8_t>(255 - i);
        rgba[i + 2] = static_cast<std::uint8_t>(i * 7 + 1);
        rgba[i + 3] = 255;
    }
    return std::make_shared<Texture>(std::move(rgba), 21, 9);
}

// w x h of one colour (RGBA), or checks of black and white one texel wide.
std::shared_ptr<Texture> Filled(int w, int h, std::array<std::uint8_t, 4> rgba, bool checks = false) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    for (int i = 0; i < w * h; ++i)
        for (int k = 0; k < 4; ++k)
            px[static_cast<std::size_t>(i) * 4 + k] =
                checks && k < 3 ? static_cast<std::uint8_t>(((i % w + i / w) % 2) * 255) : rgba[k];
    return std::make_shared<Texture>(std::move(px), w, h);
}

std::vector<std::uint8_t> Draw(SdlRenderDevice& device, const Texture& t, const Rect& src, const Rect& dst) {
    device.Clear({0.f, 0.f, 0.f, 1.f});
    device.DrawQuad(&t, src, dst, false, false, Color::White(), BlendMode::Alpha);
    return device.ReadPixels()->pixels();
}

}  // namespace

TEST(SoftwareDevice, AnOpaqueTextureDrawsTheSameBeforeAndAfterItsDeviceCopy) {
    auto device = SdlRenderDevice::CreateSoftware(kSurfaceW, kSurfaceH);
    ASSERT_TRUE(device);
    auto texture = Pattern();
    ASSERT_TRUE(texture->isOpaque());
    const struct {
        const char* what;
        Rect src, dst;
    } cases[] = {
        {"pixel for pixel", {0, 0, 21, 9}, {3, 2, 21, 9}},
        {"a part", {5, 1, 13, 6}, {0, 0, 13, 6}},
        {"enlarged a little", {0, 0, 21, 9}, {1, 1, 23, 10}},
        {"cut by the surface's edge", {0, 0, 21, 9}, {30, 15, 21, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        texture->Apply();  // a new pixel version: the next draw is a first one again
        const auto first = Draw(*device, *texture, c.src, c.dst);
        const auto later = Draw(*device, *texture, c.src, c.dst);
        EXPECT_EQ(first, later);
    }
    // Pixel for pixel, each surface pixel is its texel.
    texture->Apply();
    const auto shown = Draw(*device, *texture, {0, 0, 21, 9}, {3, 2, 21, 9});
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 21; ++x)
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(shown[((y + 2) * kSurfaceW + x + 3) * 4 + k],
                          texture->pixels()[(y * 21 + x) * 4 + k])
                    << x << "," << y;
    // Changed pixels are what the next draw shows, from a new copy.
    texture->mutablePixels()[0] = 17;
    texture->Apply();
    for (int draw = 0; draw < 2; ++draw)
        EXPECT_EQ(Draw(*device, *texture, {0, 0, 21, 9}, {3, 2, 21, 9})[(2 * kSurfaceW + 3) * 4], 17) << draw;
}

TEST(SoftwareDevice, AShrunkTextureShowsTheMeanOfItsTexelsAndFollowsItsPixels) {
    auto device = SdlRenderDevice::CreateSoftware(kSurfaceW, kSurfaceH);
    ASSERT_TRUE(device);
    // One-texel checks drawn at a quarter of their size: every pixel is grey, where picking one texel
    // would give black or white.
    auto checks = Filled(32, 16, {0, 0, 0, 255}, true);
    auto shown = Draw(*device, *checks, {0, 0, 32, 16}, {4, 2, 8, 4});
    for (int y = 2; y < 6; ++y)
        for (int x = 4; x < 12; ++x) EXPECT_NEAR(shown[(y * kSurfaceW + x) * 4], 128, 2) << x << "," << y;
    // New pixels are what the next shrunk draw shows: white on the left, black on the right.
    auto& px = checks->mutablePixels();
    for (std::size_t i = 0; i < px.size(); i += 4)
        for (std::size_t k = 0; k < 3; ++k) px[i + k] = (i / 4) % 32 < 16 ? 255 : 0;
    checks->Apply();
    shown = Draw(*device, *checks, {0, 0, 32, 16}, {4, 2, 8, 4});
    EXPECT_EQ(shown[(3 * kSurfaceW + 5) * 4], 255);
    EXPECT_EQ(shown[(3 * kSurfaceW + 10) * 4], 0);
    // Odd sizes and a part of the texture, shrunk by several halvings at once: its colour, nothing else.
    auto red = Filled(37, 23, {200, 10, 10, 255});
    shown = Draw(*device, *red, {3, 3, 33, 19}, {0, 0, 2, 1});
    EXPECT_EQ(shown[0], 200);
    EXPECT_EQ(shown[1], 10);
}

TEST(SoftwareDevice, APlainColourDrawsAsThatColourFromAPatternedTexture) {
    auto device = SdlRenderDevice::CreateSoftware(kSurfaceW, kSurfaceH);
    ASSERT_TRUE(device);
    auto plain = Filled(4, 4, {255, 255, 255, 255});
    // White in its first four columns and black in the fifth, which the draws leave out: the same
    // texels drawn, by the general path.
    auto patterned = Filled(5, 4, {255, 255, 255, 255});
    for (int y = 0; y < 4; ++y)
        for (int k = 0; k < 3; ++k) patterned->mutablePixels()[(y * 5 + 4) * 4 + k] = 0;
    patterned->Apply();
    auto background = Pattern();
    const struct {
        const char* what;
        Color tint;
        BlendMode blend;
    } cases[] = {
        {"tinted, half clear", {0.2f, 0.6f, 1.f, 0.5f}, BlendMode::Alpha},
        {"tinted, opaque", {0.9f, 0.1f, 0.3f, 1.f}, BlendMode::Alpha},
        {"untinted", Color::White(), BlendMode::Alpha},
        {"written without blending", {0.5f, 0.5f, 0.5f, 0.5f}, BlendMode::Opaque},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::uint8_t> frames[2];
        for (int i = 0; i < 2; ++i) {
            device->Clear({0.f, 0.f, 0.f, 1.f});
            device->DrawQuad(background.get(), {0, 0, 21, 9}, {0, 0, 40, 20}, false, false, Color::White(),
                             BlendMode::Alpha);
            device->DrawQuad(i ? patterned.get() : plain.get(), {0, 0, 4, 4}, {3.3f, 2.6f, 30.5f, 11.2f},
                             false, false, c.tint, c.blend);
            frames[i] = device->ReadPixels()->pixels();
        }
        EXPECT_EQ(frames[0], frames[1]);
    }
}
