// The software device draws an opaque texture the same on its first draw (when its device copy is made)
// and on every later one: pixel for pixel, with a part of the texture, enlarged a little, clipped by the
// surface's edge, and after the pixels change.

#include <gtest/gtest.h>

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
