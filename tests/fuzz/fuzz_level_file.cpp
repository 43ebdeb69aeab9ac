// The level file (the scene file levelbake writes and the game loads): any text is either refused
// with an error naming the file and field, or read.
#include <cstdint>
#include <string>

#include "game/level/LocationSceneFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::string error;
    game::LocationSceneFile::Parse(std::string(reinterpret_cast<const char*>(data), size), "park.level.json",
                                   "park", error);
    return 0;
}
