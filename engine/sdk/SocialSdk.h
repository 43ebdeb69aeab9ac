#pragma once
// The social SDK: initialisation, app activation, log-in with read permissions, and app events with an
// optional value to sum and a parameter map.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdk/AnalyticsParameters.h"

namespace engine {

class SocialSdk {
public:
    static constexpr const char* EventAchievedLevel = "achieved_level";  // its level-achieved event
    static constexpr const char* ParameterLevel = "level_number";        // that event's level parameter

    virtual ~SocialSdk() = default;

    /// The installed SDK; an off one that never initialises when none is installed.
    static SocialSdk& Current();
    /// Installs the SDK the game uses, once the reports queued for the one before are delivered; null
    /// turns it off.
    static void SetCurrent(std::unique_ptr<SocialSdk> sdk);

    /// Starts initialisation; `initialized` runs on the main thread once it is done.
    virtual void Init(std::function<void()> initialized) = 0;
    virtual bool IsInitialized() const = 0;
    /// Tells the SDK that the application was activated (started or brought back).
    virtual void ActivateApp() = 0;
    /// Logs in asking for these read permissions; `answer` gets whether someone is logged in after it.
    virtual void LogInWithReadPermissions(const std::vector<std::string>& permissions,
                                          std::function<void(bool loggedIn)> answer) = 0;
    virtual void LogOut() = 0;
    virtual bool IsLoggedIn() const = 0;
    /// The current access token's text, if someone is logged in. A secret: never logged.
    virtual std::optional<std::string> AccessToken() const = 0;
    /// Logs an app event.
    virtual void LogAppEvent(std::string_view name, std::optional<float> valueToSum,
                             const AnalyticsParameters& parameters) = 0;
};

}  // namespace engine
