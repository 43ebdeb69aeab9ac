// Picture files whose header claims more pixels than their data can hold are refused before any pixel
// memory is allocated (a 69-byte PNG claiming 16384 x 16384, a 37-byte baked texture claiming
// 32768 x 32768), while real files of those kinds still load.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/BakedTexture.h"
#include "engine/render/Texture.h"
#include "tests/support/Harness.h"

using engine::BakedTexture;
using engine::LogLevel;
using engine::Texture;

namespace {

std::uint32_t Crc32(const std::uint8_t* p, std::size_t n) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void PutBe32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

void PutLe32(std::string& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<char>(v >> (8 * i));
}

// A real small PNG with its header changed to claim another size (checksum fixed, so libpng reads it).
std::vector<std::uint8_t> PngClaiming(std::uint32_t w, std::uint32_t h) {
    Texture t(2, 2, engine::Color::Red());
    std::vector<std::uint8_t> png = t.EncodePng();
    // Signature (8), IHDR length (4), "IHDR" (4), width, height, ...; the CRC covers type and data.
    PutBe32(png, 16, w);
    PutBe32(png, 20, h);
    PutBe32(png, 29, Crc32(&png[12], 17));
    return png;
}

}  // namespace

TEST(TextureLoad, APngClaimingMorePixelsThanItsDataCanHoldIsRefused) {
    const struct {
        std::uint32_t w, h;
        bool loads;
    } cases[] = {
        {2, 2, true},
        {16384, 16384, false},  // the 1 GiB claim of a file of a few dozen bytes
        {4096, 4096, false},    // within the pixel limit, but far more than the data can unpack to
        {40000, 1, false},      // wider than any picture
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        engine::LogCapture log;
        const auto png = PngClaiming(c.w, c.h);
        auto t = Texture::DecodePng(png, "claim.png");
        EXPECT_EQ(t != nullptr, c.loads);
        EXPECT_EQ(log.ContainsFragment(LogLevel::Error, "PNG size out of range <claim.png>"), !c.loads);
    }
}

TEST(TextureLoad, ABakedTextureWhoseHeaderClaimsMoreThanItsBandsHoldIsRefused) {
    testing_support::TempDir dir;
    std::vector<std::uint8_t> rgba(4 * 4 * 4, 200);
    std::string error;
    ASSERT_TRUE(BakedTexture::Write(dir.File("small.tex"), 4, 4, rgba, error)) << error;
    std::ifstream in(dir.File("small.tex"), std::ios::binary);
    const std::string good((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_EQ(good.size() > 28, true);

    // One band either way, so the header stays consistent with itself; only the sizes lie.
    const auto claiming = [&](std::uint32_t w, std::uint32_t h) {
        std::string bytes = good;
        PutLe32(bytes, 8, w);
        PutLe32(bytes, 12, h);
        PutLe32(bytes, 16, h);  // rows per band
        return bytes;
    };
    const struct {
        const char* what;
        std::string bytes;
        const char* says;
    } cases[] = {
        {"32768 x 32768 (4 GiB)", claiming(32768, 32768), "damaged header"},
        {"4096 x 4096 in a 4 x 4 band", claiming(4096, 4096), "does not hold its rows"},
        {"4 x 5 in a 4 x 4 band", claiming(4, 5), "does not hold its rows"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(dir.File("claim.tex"), std::ios::binary | std::ios::trunc) << c.bytes;
        int w = 0, h = 0;
        std::vector<std::uint8_t> pixels;
        EXPECT_FALSE(BakedTexture::Read(dir.File("claim.tex"), w, h, pixels, error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_TRUE(pixels.empty()) << "nothing is allocated for a refused file";
    }
    int w = 0, h = 0;
    std::vector<std::uint8_t> pixels;
    ASSERT_TRUE(BakedTexture::Read(dir.File("small.tex"), w, h, pixels, error)) << error;
    EXPECT_EQ(pixels, rgba);
}
