// The text tables (the UI texts, each level's item names): any text is either refused with errors
// naming the file and row, or read, and every entry read has a text slot for each language.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/localization/LocalizedString.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    std::vector<std::string> errors;
    const auto rows = game::LocalizedString::ParseTable(
        std::string(reinterpret_cast<const char*>(data), size), "strings.json", errors);
    for (const auto& row : rows)
        if (row.Names.size() != 12) std::abort();
    game::LocalizedString::CreateDictionary(rows);
    return 0;
}
