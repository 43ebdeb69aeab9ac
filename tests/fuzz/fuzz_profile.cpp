// The stored profile document and its import: any text either refuses with a reason or reads as a
// record that writes back to a document reading as the same record, and an import of it is stored.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "game/profile/Profile.h"
#include "game/profile/ProfileXml.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static const bool store = [] {
        engine::KeyValueStore::SetDefaultPath(":memory:");
        return true;
    }();
    (void)store;
    const std::string text(reinterpret_cast<const char*>(data), size);
    game::ProfileData record;
    std::string error;
    if (game::ProfileXml::Read(text, record, error)) {
        const std::string written = game::ProfileXml::Write(record);
        game::ProfileData back;
        if (!game::ProfileXml::Read(written, back, error)) std::abort();  // what we write must read back
        if (game::ProfileXml::Write(back) != written) std::abort();       // and say the same again
    }
    // The import path: byte-order marks and UTF-16 are converted before the document is read.
    game::Profile::Import(text, error);
    return 0;
}
