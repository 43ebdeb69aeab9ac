/*
 * Splits a fetch in two: FetchConfigs just notes what was asked, and Answer stores the values
 * before raising FetchCompleted, so handlers already read the new ones.
 */
#include "engine/sdk/FakeRemoteConfig.h"

namespace engine {

void FakeRemoteConfig::FetchConfigs(const nlohmann::json& userAttributes,
                                    const nlohmann::json& appAttributes) {
    ++fetchCount;
    lastUserAttributes = userAttributes;
    lastAppAttributes = appAttributes;
}

void FakeRemoteConfig::Answer(ConfigOrigin origin, nlohmann::json values) {
    SetValues(std::move(values));
    FetchCompleted.Raise(ConfigResponse{origin});
}

}  // namespace engine
