// Animation clip files and skeleton files: any text gives a clip (bad curves and events skipped) or none.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/anim/AnimationClipLoader.h"
#include "engine/anim/SkeletonData.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    const auto json = nlohmann::json::parse(data, data + size, nullptr, false);
    if (!json.is_discarded()) {
        if (auto clip = engine::AnimationClipLoader::FromJson(json, "fuzz.clip.json")) clip->length();
    }
    engine::SkeletonData::LoadFile(fuzz::WriteScratch("fuzz.skeleton.json", data, size));
    return 0;
}
