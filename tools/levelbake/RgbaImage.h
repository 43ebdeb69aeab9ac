#pragma once
// A rectangle of artwork pixels: straight (not premultiplied) RGBA, top row first, placed at (Left, Top)
// in artwork pixel coordinates (origin top-left, y down).

#include <cstdint>
#include <vector>

namespace levelbake {

struct RgbaImage {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    std::vector<std::uint8_t> Pixels;  // Width * Height * 4 bytes

    /// Alpha of the pixel at (x, y) inside the image.
    std::uint8_t Alpha(int x, int y) const {
        return Pixels[(static_cast<std::size_t>(y) * Width + x) * 4 + 3];
    }
    bool Empty() const { return Width <= 0 || Height <= 0; }
};

}  // namespace levelbake
