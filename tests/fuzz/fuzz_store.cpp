// The saved data store file: any bytes as store.db either open (values readable) or are kept aside as
// damaged; nothing crashes and nothing is read out of bounds.
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/storage/KeyValueStore.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    static const bool quick = [] {
        engine::KeyValueStore::SetRetryPolicy({1, 0, 0});
        return true;
    }();
    (void)quick;
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(fuzz::ScratchDir()) / "store";
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    const std::string path = (dir / "store.db").string();
    fuzz::WriteScratch("store/store.db", data, size);
    {
        engine::KeyValueStore store;
        store.Open(path);
        store.GetString("ProfileData");
        store.HasKey("RemoteConfigCache");
        store.SetString("ProfileData", "<ProfileData />");
        store.Flush();
    }
    fs::remove_all(dir, ec);
    return 0;
}
