// A sprite atlas description over a texture: any text gives an atlas of the valid entries or none.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/render/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static const auto texture = std::make_shared<engine::Texture>(64, 32);
    auto atlas = engine::SpriteAtlas::FromJson(std::string(reinterpret_cast<const char*>(data), size),
                                               texture, "fuzz.json");
    if (atlas)
        for (const auto& name : atlas->Names()) atlas->GetSprite(name);
    return 0;
}
