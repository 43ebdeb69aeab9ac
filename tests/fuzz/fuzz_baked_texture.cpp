// The baked (packed) texture of a level's atlas: any bytes as a .tex file decode or are refused.
#include <cstdint>
#include <vector>

#include "engine/render/BakedTexture.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static std::vector<std::uint8_t> pixels;  // reused, as the level loader reuses its buffer
    int w = 0, h = 0;
    std::string error;
    engine::BakedTexture::Read(fuzz::WriteScratch("atlas.tex", data, size), w, h, pixels, error);
    return 0;
}
