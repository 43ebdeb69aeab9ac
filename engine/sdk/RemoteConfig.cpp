/*
 * Owns the installed service and reads typed settings out of one JSON object. An implementation
 * hands its values to SetValues, Find looks a key up in them, and the getters check the type
 * before converting.
 */
#include "engine/sdk/RemoteConfig.h"

#include <limits>

#include "engine/core/Log.h"

namespace engine {

namespace {

// Answers every fetch at once with the default origin and no values.
class DefaultRemoteConfig final : public RemoteConfig {
public:
    void FetchConfigs(const nlohmann::json&, const nlohmann::json&) override {
        // Raised before FetchConfigs returns, so a handler has to be subscribed before the fetch
        // to hear this answer.
        FetchCompleted.Raise(ConfigResponse{ConfigOrigin::Default});
    }
};

std::unique_ptr<RemoteConfig>& Installed() {
    static std::unique_ptr<RemoteConfig> service;
    return service;
}

}  // namespace

RemoteConfig& RemoteConfig::Current() {
    auto& service = Installed();
    // Also rebuilds the default service after SetCurrent(null). The reference returned is good
    // until the next SetCurrent, which destroys the service behind it.
    if (!service) service = std::make_unique<DefaultRemoteConfig>();
    return *service;
}

void RemoteConfig::SetCurrent(std::unique_ptr<RemoteConfig> service) {
    Installed() = std::move(service);
}

void RemoteConfig::SetValues(nlohmann::json values) {
    // Keeps _Values an object whatever comes in, so Find can look up by key without checking the
    // type.
    _Values = values.is_object() ? std::move(values) : nlohmann::json::object();
}

const nlohmann::json* RemoteConfig::Find(const std::string& key) const {
    auto it = _Values.find(key);
    return it == _Values.end() ? nullptr : &*it;
}

bool RemoteConfig::HasKey(const std::string& key) const {
    return Find(key) != nullptr;
}

int RemoteConfig::GetInt(const std::string& key, int defaultValue) const {
    const auto* value = Find(key);
    if (!value) return defaultValue;
    if (value->is_number_integer()) {
        const auto v = value->get<long long>();
        // A whole number outside the range of int, such as 3000000000, falls through to the error
        // and the default instead of being cut; 5.0 is stored as a floating-point number and is
        // refused earlier.
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return static_cast<int>(v);
    }
    Log::Error("Remote setting <" + key + "> is not a whole number (" + value->dump() + "); ignored");
    return defaultValue;
}

std::string RemoteConfig::GetString(const std::string& key, const std::string& defaultValue) const {
    const auto* value = Find(key);
    if (!value) return defaultValue;
    if (value->is_string()) return value->get<std::string>();
    Log::Error("Remote setting <" + key + "> is not a text (" + value->dump() + "); ignored");
    return defaultValue;
}

}  // namespace engine
