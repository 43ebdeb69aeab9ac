#pragma once
// The app-metrics SDK: events with a parameter map into its event buffer, sending that buffer at once,
// and user-profile attributes (a text or a number each).

#include <memory>
#include <string_view>

#include "engine/sdk/AnalyticsParameters.h"

namespace engine {

class AppMetricsSdk {
public:
    virtual ~AppMetricsSdk() = default;

    /// The installed SDK; an off one that drops everything when none is installed.
    static AppMetricsSdk& Current();
    /// Installs the SDK the game uses, once the reports queued for the one before are delivered; null
    /// turns it off.
    static void SetCurrent(std::unique_ptr<AppMetricsSdk> sdk);

    /// Puts an event into the event buffer.
    virtual void ReportEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
    /// Sends the event buffer now.
    virtual void SendEventsBuffer() = 0;
    /// Reports a user profile with one text attribute.
    virtual void ReportUserProfile(std::string_view key, std::string_view value) = 0;
    /// Reports a user profile with one number attribute.
    virtual void ReportUserProfile(std::string_view key, double value) = 0;
};

}  // namespace engine
