#pragma once
// The attribution SDK: events with text parameters, and its ad-revenue module.

#include <memory>
#include <string_view>

#include "engine/sdk/AnalyticsParameters.h"

namespace engine {

class AttributionSdk {
public:
    virtual ~AttributionSdk() = default;

    /// The installed SDK; an off one that drops everything when none is installed.
    static AttributionSdk& Current();
    /// Installs the SDK the game uses, once the reports queued for the one before are delivered; null
    /// turns it off.
    static void SetCurrent(std::unique_ptr<AttributionSdk> sdk);

    /// Sends an event with text parameters.
    virtual void SendEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
    /// Starts the ad-revenue module.
    virtual void StartAdRevenue() = 0;
};

}  // namespace engine
