#pragma once
// The remote-configuration service: a fetch with two attribute records, a fetch-completed notification
// that says where the values came from, and typed values by key with a caller-supplied default.
//
// Implementations deliver the notification on the main thread. A value of the wrong type for its key
// is logged and read as if the key were absent.

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/core/Event.h"

namespace engine {

/// Where the values of an answer came from.
enum class ConfigOrigin { Default = 0, Cached = 1, Remote = 2 };

/// The answer to a fetch.
struct ConfigResponse {
    ConfigOrigin requestOrigin = ConfigOrigin::Default;
};

class RemoteConfig {
public:
    virtual ~RemoteConfig() = default;

    /// The installed service (the game installs one at start-up); a service that always answers with
    /// the default origin when none was installed.
    static RemoteConfig& Current();
    /// Installs the service the game uses; null goes back to the built-in default one.
    static void SetCurrent(std::unique_ptr<RemoteConfig> service);

    /// Raised on the main thread when a fetch has been answered.
    Event<const ConfigResponse&> FetchCompleted;

    /// Asks for the configuration; returns at once, the answer arrives later through FetchCompleted.
    virtual void FetchConfigs(const nlohmann::json& userAttributes, const nlohmann::json& appAttributes) = 0;

    /// The integer under key, or defaultValue when the key is absent or not an integer.
    int GetInt(const std::string& key, int defaultValue) const;
    /// The string under key, or defaultValue when the key is absent or not a string.
    std::string GetString(const std::string& key, const std::string& defaultValue) const;
    /// True when the current values hold the key (of any type).
    bool HasKey(const std::string& key) const;

protected:
    /// Replaces the values that GetInt/GetString read (an object; anything else reads as no values).
    void SetValues(nlohmann::json values);

private:
    const nlohmann::json* Find(const std::string& key) const;
    nlohmann::json _Values = nlohmann::json::object();
};

}  // namespace engine
