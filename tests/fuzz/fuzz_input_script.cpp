// Pointer-event scripts (--input): any text is read or refused naming the line.
#include <cstdint>
#include <string>

#include "game/scenes/PointerScript.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::string error;
    game::PointerScript::Parse(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", error);
    return 0;
}
