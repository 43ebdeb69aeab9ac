/*
 * Counts coloured marks in a PNG by flood filling. CountMarks loads the image once and hands its
 * pixels to Patches for each of the two colours; Patches flags the matching pixels, then joins
 * touching ones and counts the groups that are large enough. An image that fails to load gives
 * zero counts with Read false, so callers must look at Read before trusting a zero.
 */
#include "tests/game/camera/MarkCounter.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/render/Texture.h"

namespace camera_test {

namespace {

// The ring strokes of found_yellow.svg and found_green.svg.
constexpr int kYellow[3] = {0xf8, 0xe7, 0x1c};
constexpr int kGreen[3] = {0x4c, 0xd9, 0x64};
// Allowed difference per channel, inclusive: green's red value of 76 accepts 62 to 90.
constexpr int kTolerance = 14;
constexpr int kMinPixels = 40;

// Entries of `on` are 0 for no match, 1 for a match not yet visited and 2 for one already taken.
// Alpha is ignored.
int Patches(const std::vector<std::uint8_t>& rgba, int w, int h, const int (&colour)[3]) {
    std::vector<std::uint8_t> on(static_cast<std::size_t>(w) * h, 0);
    for (int i = 0; i < w * h; ++i) {
        const std::uint8_t* p = &rgba[static_cast<std::size_t>(i) * 4];
        on[static_cast<std::size_t>(i)] = std::abs(p[0] - colour[0]) <= kTolerance &&
                                          std::abs(p[1] - colour[1]) <= kTolerance &&
                                          std::abs(p[2] - colour[2]) <= kTolerance;
    }
    int count = 0;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (on[static_cast<std::size_t>(start)] != 1) continue;
        int size = 0;
        stack.push_back(start);
        // Marked when pushed, not when popped, so no pixel is stacked or counted twice.
        on[static_cast<std::size_t>(start)] = 2;
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            ++size;
            const int x = i % w, y = i / w;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // Without the x test, a neighbour past the right edge would become the first
                    // pixel of a later row.
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
                    const int j = ny * w + nx;
                    if (on[static_cast<std::size_t>(j)] == 1) {
                        on[static_cast<std::size_t>(j)] = 2;
                        stack.push_back(j);
                    }
                }
        }
        if (size >= kMinPixels) ++count;
    }
    return count;
}

}  // namespace

MarkCount CountMarks(const std::string& pngPath) {
    MarkCount result;
    auto texture = engine::Texture::LoadPng(pngPath);
    if (!texture) return result;
    result.Read = true;
    result.Yellow = Patches(texture->pixels(), texture->width(), texture->height(), kYellow);
    result.Green = Patches(texture->pixels(), texture->width(), texture->height(), kGreen);
    return result;
}

}  // namespace camera_test
