// Hit masks from artwork alpha: cut to the opaque box, rows bottom first, bits packed least significant
// first into signed words.
#include <gtest/gtest.h>

#include <cstring>

#include "tools/levelbake/HitMask.h"

using levelbake::HitMask;
using levelbake::RgbaImage;

namespace {

// An image from rows of '#' (alpha 255), '+' (alpha 128), '-' (alpha 127) and '.' (alpha 0), top row first.
RgbaImage Picture(std::initializer_list<const char*> rows, int left, int top) {
    RgbaImage img;
    img.Left = left;
    img.Top = top;
    img.Height = static_cast<int>(rows.size());
    img.Width = static_cast<int>(std::strlen(*rows.begin()));
    for (const char* row : rows)
        for (const char* p = row; *p; ++p) {
            const std::uint8_t a = *p == '#' ? 255 : *p == '+' ? 128 : *p == '-' ? 127 : 0;
            img.Pixels.insert(img.Pixels.end(), {10, 20, 30, a});
        }
    return img;
}

}  // namespace

TEST(HitMask, CutsToOpaqueBoxWithBottomRowFirst) {
    const HitMask m = HitMask::FromAlpha(Picture({"......", ".#-...", ".+#...", "......"}, 100, 50));
    // Opaque box: columns 1..2, rows 1..2 of the picture, so artwork (101, 51) is its top-left cell.
    EXPECT_EQ(m.Left(), 101);
    EXPECT_EQ(m.Top(), 51);
    EXPECT_EQ(m.Width(), 2);
    EXPECT_EQ(m.Height(), 2);
    // Row 0 is the bottom artwork row ".+#" -> both set; row 1 is ".#-" -> only column 0 (127 is not above).
    EXPECT_TRUE(m.Get(0, 0));
    EXPECT_TRUE(m.Get(1, 0));
    EXPECT_TRUE(m.Get(0, 1));
    EXPECT_FALSE(m.Get(1, 1));
    ASSERT_EQ(m.Words().size(), 1u);
    EXPECT_EQ(m.Words()[0], 0b0111);  // bits 0, 1 (row 0) and 2 (row 1, column 0)
    EXPECT_TRUE(m.AtPixel(101, 51));
    EXPECT_FALSE(m.AtPixel(102, 51));
    EXPECT_FALSE(m.AtPixel(100, 51));
    EXPECT_EQ(m.Count(), 3);
}

TEST(HitMask, PacksThirtyTwoCellsPerWordWithBit31AsSign) {
    HitMask m(0, 0, 33, 1);
    ASSERT_EQ(m.Words().size(), 2u);
    m.Set(31, 0, true);
    m.Set(32, 0, true);
    EXPECT_EQ(m.Words()[0], INT32_MIN);
    EXPECT_EQ(m.Words()[1], 1);
    m.Set(31, 0, false);
    EXPECT_EQ(m.Words()[0], 0);
    EXPECT_TRUE(HitMask::FromAlpha(Picture({"--", ".."}, 0, 0)).Empty());
}

TEST(HitMask, EnclosedHolesTakeTapsAndOpenGapsDoNot) {
    // A ring with a hole in the middle, and a "C" whose inside opens to the right edge.
    HitMask ring = HitMask::FromAlpha(Picture({"#####", "#...#", "#.#.#", "#...#", "#####"}, 0, 0));
    HitMask open = HitMask::FromAlpha(Picture({"####", "#...", "#...", "####"}, 0, 0));
    ring.FillEnclosedHoles();
    open.FillEnclosedHoles();
    EXPECT_EQ(ring.Count(), 25);
    EXPECT_TRUE(ring.Get(1, 1));
    EXPECT_EQ(open.Count(), 10);  // unchanged: the gap reaches the border
    EXPECT_FALSE(open.Get(2, 1));
}
