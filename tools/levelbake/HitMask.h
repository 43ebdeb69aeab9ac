#pragma once
// A hit mask in the game's layout: one bit per world unit of its rectangle, rows bottom first, each row
// left to right; bit i lives in 32-bit word i >> 5 at position i & 31 (least significant first).

#include <cstdint>
#include <vector>

#include "game/level/LocationSceneFile.h"
#include "tools/levelbake/RgbaImage.h"

namespace levelbake {

class HitMask {
public:
    /// Alpha above this counts as opaque for masks and coverage.
    static constexpr std::uint8_t AlphaThreshold = 127;

    HitMask() = default;
    /// An empty (all clear) mask of `width` x `height` cells whose top-left cell is artwork pixel (left,
    /// top).
    HitMask(int left, int top, int width, int height);

    /// The mask of `image`'s pixels with alpha above the threshold, cut to their bounding box
    /// (an empty mask when there are none).
    static HitMask FromAlpha(const RgbaImage& image, std::uint8_t threshold = AlphaThreshold);
    /// A mask from stored words (no size checks beyond the word count).
    static HitMask FromWords(int left, int top, int width, int height, std::vector<std::int32_t> words);
    /// A scene file group's hit area over the artwork pixels of a `pictureWidth` x `pictureHeight`
    /// picture (a Box fills its rectangle).
    static HitMask FromCollision(const game::LocationSceneFile::CollisionEntry& collision, int pictureWidth,
                                 int pictureHeight);

    /// Sets every clear cell that the clear cells on the mask's border cannot reach, so the inside of a
    /// wheel, a ring or a frame takes a tap like its rim does.
    void FillEnclosedHoles();

    /// Cell at column c (from the left) and row r (from the bottom).
    bool Get(int c, int r) const;
    void Set(int c, int r, bool value);
    /// Cell under artwork pixel (x, y) (top-left origin); false outside.
    bool AtPixel(int x, int y) const;
    /// Number of set cells.
    int Count() const;

    int Left() const { return _Left; }
    int Top() const { return _Top; }
    int Width() const { return _Width; }
    int Height() const { return _Height; }
    int Length() const { return _Width * _Height; }
    bool Empty() const { return _Width == 0 || _Height == 0; }
    const std::vector<std::int32_t>& Words() const { return _Words; }

private:
    int _Left = 0;
    int _Top = 0;
    int _Width = 0;
    int _Height = 0;
    std::vector<std::int32_t> _Words;
};

}  // namespace levelbake
