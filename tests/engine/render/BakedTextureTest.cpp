// Reading a window of a baked texture: the pixels are those of the same part of the whole texture for any
// window, whether it takes whole bands, parts of bands or whole rows, on one thread or several; a
// window that does not lie inside the texture is refused before anything is allocated.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/BakedTexture.h"
#include "tests/support/Harness.h"

using engine::BakedTexture;

namespace {

constexpr int kW = 13, kH = 21, kBandRows = 4;  // six bands, the last of one row

std::vector<std::uint8_t> Pattern() {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kW) * kH * 4);
    for (std::size_t i = 0; i < rgba.size(); ++i) rgba[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return rgba;
}

std::vector<std::uint8_t> Crop(const std::vector<std::uint8_t>& rgba, const BakedTexture::Window& w) {
    std::vector<std::uint8_t> out;
    for (int y = w.Top; y < w.Top + w.Height; ++y) {
        const auto row = rgba.begin() + (static_cast<std::ptrdiff_t>(y) * kW + w.Left) * 4;
        out.insert(out.end(), row, row + w.Width * 4);
    }
    return out;
}

}  // namespace

TEST(BakedTexture, AWindowHoldsThePixelsOfThatPartOfTheTexture) {
    testing_support::TempDir dir;
    const std::vector<std::uint8_t> rgba = Pattern();
    std::string error;
    ASSERT_TRUE(BakedTexture::Write(dir.File("t.tex"), kW, kH, rgba, error, kBandRows)) << error;
    const BakedTexture::Window windows[] = {
        {0, 0, kW, kH},  // all of it
        {0, 4, kW, 8},   // whole rows, whole bands: decoded in place
        {0, 3, kW, 15},  // whole rows starting and ending inside bands
        {3, 0, 7, kH},   // a middle column strip, every band
        {2, 5, 9, 11},   // inside on every side
        {12, 20, 1, 1},  // the last pixel, in the one-row band
        {0, 0, 1, 1},    // the first pixel
    };
    for (const auto& win : windows)
        for (int threads : {1, 3}) {
            SCOPED_TRACE(std::to_string(win.Width) + "x" + std::to_string(win.Height) + " at " +
                         std::to_string(win.Left) + "," + std::to_string(win.Top) + " on " +
                         std::to_string(threads) + " threads");
            int w = 0, h = 0;
            std::vector<std::uint8_t> pixels(5, 1);  // a reused buffer of another size
            ASSERT_TRUE(BakedTexture::ReadWindow(
                dir.File("t.tex"), [&](int, int) { return win; }, w, h, pixels, error, threads))
                << error;
            EXPECT_EQ(w, kW);
            EXPECT_EQ(h, kH);
            EXPECT_EQ(pixels, Crop(rgba, win));
        }
}

TEST(BakedTexture, AWindowOutsideTheTextureIsRefused) {
    testing_support::TempDir dir;
    std::string error;
    ASSERT_TRUE(BakedTexture::Write(dir.File("t.tex"), kW, kH, Pattern(), error, kBandRows)) << error;
    const BakedTexture::Window windows[] = {
        {1, 0, kW, 1}, {0, 1, 1, kH}, {-1, 0, 2, 2}, {0, -1, 2, 2}, {0, 0, 0, 4}, {0, 0, 4, 0},
    };
    for (const auto& win : windows) {
        int w = 0, h = 0;
        std::vector<std::uint8_t> pixels;
        EXPECT_FALSE(BakedTexture::ReadWindow(
            dir.File("t.tex"), [&](int, int) { return win; }, w, h, pixels, error));
        EXPECT_NE(error.find("outside the texture"), std::string::npos) << error;
        EXPECT_TRUE(pixels.empty());
    }
}
