#pragma once
// Test double of the remote-configuration service: the test sets the values and the origin, and
// decides when the pending fetch is answered.

#include "engine/sdk/RemoteConfig.h"

namespace engine {

class FakeRemoteConfig final : public RemoteConfig {
public:
    /// Records the fetch; nothing is answered until Answer().
    void FetchConfigs(const nlohmann::json& userAttributes, const nlohmann::json& appAttributes) override;
    /// Installs these values and raises FetchCompleted with the origin.
    void Answer(ConfigOrigin origin, nlohmann::json values = nlohmann::json::object());

    int fetchCount = 0;
    nlohmann::json lastUserAttributes;
    nlohmann::json lastAppAttributes;
};

}  // namespace engine
