// PNG pictures: any bytes decode or are refused, and nothing is allocated for a size the data cannot
// hold (libFuzzer's -rss_limit_mb catches a loader that allocates from the header alone).
#include <cstdint>

#include "engine/render/Texture.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    engine::Texture::DecodePng(data, size, "fuzz.png");
    return 0;
}
