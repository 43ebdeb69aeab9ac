// PNG decoding: the engine's texture loader (libpng's simplified reader, straight into RGBA) against
// SDL_image (IMG_Load_RW plus the conversion to RGBA the renderer needs), on a 2048x1024 picture with alpha.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/BenchTiming.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"

using namespace engine;
using Clock = std::chrono::steady_clock;

// Paints a synthetic picture, encodes it to PNG in memory once, and has both decoders work on
// those same bytes 15 times each, so no disk access enters the timings. The printed ratio is the
// engine's median divided by SDL_image's, so below 1 the engine is faster.
int main() {
    Log::SetConsoleLevel(LogLevel::Warning);
    Texture picture(2048, 1024);
    auto& px = picture.mutablePixels();
    for (int y = 0; y < 1024; ++y)
        for (int x = 0; x < 2048; ++x) {
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * 2048 + x) * 4];
            // The product modulo 7 adds 0 to 6 of noise to a smooth ramp; sums above 255 wrap, so
            // 258 is stored as 2.
            p[0] = static_cast<std::uint8_t>(x / 8 + (x * y % 7));
            p[1] = static_cast<std::uint8_t>(y / 4);
            p[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
            // Alpha varies by 64-pixel tiles: tile (1,0) is opaque, while tile (0,0), whose sum
            // divides by 3, gets a gradient.
            p[3] = static_cast<std::uint8_t>(((x / 64 + y / 64) % 3) ? 255 : (x + y) & 0xFF);
        }
    picture.Apply();
    const auto bytes = picture.EncodePng();
    std::printf("picture: 2048x1024 RGBA, %zu bytes of PNG\n", bytes.size());

    const double ours = bench::MedianMs(15, [&] {
        auto t = Texture::DecodePng(bytes, "bench");
        if (!t) std::puts("decode failed");
    });
    IMG_Init(IMG_INIT_PNG);
    const double sdl = bench::MedianMs(15, [&] {
        SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
        // The 1 makes SDL_image close `rw` itself, even when loading fails.
        SDL_Surface* s = IMG_Load_RW(rw, 1);
        SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ABGR8888, 0) : nullptr;
        if (!rgba) std::puts("SDL_image decode failed");
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(s);
    });
    IMG_Quit();
    std::printf("libpng simplified reader: median %.2f ms\n", ours);
    std::printf("baseline: SDL_image IMG_Load_RW + RGBA conversion: median %.2f ms\n", sdl);
    std::printf("ratio: %.2fx\n", ours / sdl);
    return 0;
}
