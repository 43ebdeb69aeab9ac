// The configuration (the level list and tuning) and the remote settings: any text is read or refused,
// and remote values of any type are taken or ignored.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/sdk/FakeRemoteConfig.h"
#include "game/profile/MetagameConfig.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Quiet();
    // A service of its own each time: a record's subscription outlives it as a no-op.
    auto service = std::make_unique<engine::FakeRemoteConfig>();
    auto* remote = service.get();
    engine::RemoteConfig::SetCurrent(std::move(service));
    game::MetagameConfig config;
    config.LoadSceneData(fuzz::WriteScratch("metagame.json", data, size));
    config.Initialize();
    const auto values = nlohmann::json::parse(data, data + size, nullptr, false);
    remote->Answer(engine::ConfigOrigin::Remote, values.is_discarded() ? nlohmann::json::object() : values);
    return 0;
}
