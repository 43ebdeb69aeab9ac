#pragma once
// The analytics SDK: a dependency check at start-up whose answer may arrive on another thread, events
// with and without parameters, and its own purchase event with value and currency parameters.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/sdk/AnalyticsParameters.h"

namespace engine {

/// The answer of the dependency check.
enum class DependencyStatus { Available, UnavailableMissing, UnavailableUpdating, UnavailableOther };

/// The status's name, for the log ("Available", ...).
const char* DependencyStatusName(DependencyStatus status);

/// The SDK's application object, handed out once the dependencies are available.
struct AnalyticsApp {
    std::string Name;
};

class AnalyticsSdk {
public:
    static constexpr const char* EventPurchase = "purchase";      // the SDK's purchase event
    static constexpr const char* ParameterValue = "value";        // its value parameter (a number)
    static constexpr const char* ParameterCurrency = "currency";  // its currency parameter

    virtual ~AnalyticsSdk() = default;

    /// The installed SDK; an off one that drops everything when none is installed.
    static AnalyticsSdk& Current();
    /// Installs the SDK the game uses, once the reports queued for the one before are delivered; null
    /// turns it off.
    static void SetCurrent(std::unique_ptr<AnalyticsSdk> sdk);

    /// Checks the SDK's dependencies; the continuation gets the status, possibly on another thread.
    virtual void CheckDependencies(std::function<void(DependencyStatus)> continuation) = 0;
    /// The application object (valid once the check said Available).
    virtual std::shared_ptr<const AnalyticsApp> DefaultApp() = 0;
    /// Logs an event without parameters.
    virtual void LogEvent(std::string_view name) = 0;
    /// Logs an event with parameters (texts, and numbers where the event has them).
    virtual void LogEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
};

}  // namespace engine
