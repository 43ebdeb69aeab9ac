/*
 * Builds and reads bit masks that say which pixels of a picture take a tap. A mask comes from an
 * image's alpha, from stored words or from a scene file's collision entry, and Get and Set then
 * work on its own cells. Those two do no range check, so callers must pass cells inside the mask;
 * AtPixel is the way in for arbitrary picture pixels. Artwork counts rows downwards and the mask
 * upwards, so a conversion between them flips the row.
 */
#include "tools/levelbake/HitMask.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace levelbake {

HitMask::HitMask(int left, int top, int width, int height)
    : _Left(left),
      _Top(top),
      _Width(width),
      _Height(height),
      _Words((static_cast<std::size_t>(width) * height + 31) / 32, 0) {}

HitMask HitMask::FromAlpha(const RgbaImage& image, std::uint8_t threshold) {
    // The box starts inside out and its right and bottom ends are exclusive, so an image with no
    // opaque pixel leaves x1 at 0 and is caught below.
    int x0 = image.Width, y0 = image.Height, x1 = 0, y1 = 0;
    for (int y = 0; y < image.Height; ++y) {
        for (int x = 0; x < image.Width; ++x) {
            if (image.Alpha(x, y) > threshold) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x + 1);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y + 1);
            }
        }
    }
    if (x1 <= x0) return HitMask(image.Left, image.Top, 0, 0);
    HitMask mask(image.Left + x0, image.Top + y0, x1 - x0, y1 - y0);
    for (int y = y0; y < y1; ++y) {
        // With y0 = 10 and y1 = 14, pixel row 13 becomes mask row 0 and pixel row 10 becomes mask
        // row 3.
        const int r = y1 - 1 - y;  // artwork rows run down, mask rows up
        for (int x = x0; x < x1; ++x) {
            if (image.Alpha(x, y) > threshold) mask.Set(x - x0, r, true);
        }
    }
    return mask;
}

void HitMask::FillEnclosedHoles() {
    if (Empty()) return;
    // Flood the clear cells from the border; whatever clear cell stays unreached is enclosed.
    std::vector<std::uint8_t> outside(static_cast<std::size_t>(Length()), 0);
    std::vector<int> stack;
    auto visit = [&](int c, int r) {
        const int i = c + _Width * r;
        if (outside[static_cast<std::size_t>(i)] || Get(c, r)) return;
        // Marked when pushed, so a cell enters the stack at most once.
        outside[static_cast<std::size_t>(i)] = 1;
        stack.push_back(i);
    };
    for (int c = 0; c < _Width; ++c) {
        visit(c, 0);
        visit(c, _Height - 1);
    }
    for (int r = 0; r < _Height; ++r) {
        visit(0, r);
        visit(_Width - 1, r);
    }
    while (!stack.empty()) {
        const int i = stack.back();
        stack.pop_back();
        const int c = i % _Width, r = i / _Width;
        // Only the four direct neighbours count, so a rim whose pixels meet just at their corners
        // still encloses its inside.
        if (c > 0) visit(c - 1, r);
        if (c + 1 < _Width) visit(c + 1, r);
        if (r > 0) visit(c, r - 1);
        if (r + 1 < _Height) visit(c, r + 1);
    }
    for (int r = 0; r < _Height; ++r)
        for (int c = 0; c < _Width; ++c)
            if (!outside[static_cast<std::size_t>(c + _Width * r)]) Set(c, r, true);
}

HitMask HitMask::FromWords(int left, int top, int width, int height, std::vector<std::int32_t> words) {
    HitMask mask(left, top, width, height);
    // A mask of 70 cells needs 3 words; with any other number the stored words are dropped and the
    // mask stays clear.
    if (words.size() == mask._Words.size()) mask._Words = std::move(words);
    return mask;
}

bool HitMask::Get(int c, int r) const {
    const auto i = static_cast<std::uint32_t>(c + _Width * r);
    return (static_cast<std::uint32_t>(_Words[i >> 5]) >> (i & 31)) & 1u;
}

void HitMask::Set(int c, int r, bool value) {
    const auto i = static_cast<std::uint32_t>(c + _Width * r);
    auto w = static_cast<std::uint32_t>(_Words[i >> 5]);
    const std::uint32_t bit = 1u << (i & 31);
    w = value ? (w | bit) : (w & ~bit);
    _Words[i >> 5] = static_cast<std::int32_t>(w);
}

bool HitMask::AtPixel(int x, int y) const {
    const int c = x - _Left;
    const int r = _Top + _Height - 1 - y;
    if (c < 0 || c >= _Width || r < 0 || r >= _Height) return false;
    return Get(c, r);
}

int HitMask::Count() const {
    int n = 0;
    for (std::int32_t w : _Words) n += std::popcount(static_cast<std::uint32_t>(w));
    return n;
}

HitMask HitMask::FromCollision(const game::LocationSceneFile::CollisionEntry& c, int pictureWidth,
                               int pictureHeight) {
    // The rectangle is measured from the picture's centre with y up. In a 512 x 256 picture, x
    // -156, y 58 and height 30 give left 100 and top 128 - 58 - 30 = 40.
    const int left = static_cast<int>(std::floor(c.Rect.x + pictureWidth / 2.0));
    const int top = static_cast<int>(std::floor(pictureHeight / 2.0 - c.Rect.y - c.Rect.height));
    const int w = static_cast<int>(std::ceil(c.Rect.width)), h = static_cast<int>(std::ceil(c.Rect.height));
    if (c.Type == game::PhotoshopHog::CollisionType::Pixel) return FromWords(left, top, w, h, c.Mask);
    HitMask box(left, top, w, h);
    for (int r = 0; r < h; ++r)
        for (int col = 0; col < w; ++col) box.Set(col, r, true);
    return box;
}

}  // namespace levelbake
