#pragma once
// The engine's own analytics service: custom events with a parameter map.

#include <memory>
#include <string_view>

#include "engine/sdk/AnalyticsParameters.h"

namespace engine {

class EngineAnalytics {
public:
    virtual ~EngineAnalytics() = default;

    /// The installed service; an off one that drops everything when none is installed.
    static EngineAnalytics& Current();
    /// Installs the service the game uses, once the reports queued for the one before are delivered;
    /// null turns it off.
    static void SetCurrent(std::unique_ptr<EngineAnalytics> service);

    /// Reports a custom event.
    virtual void CustomEvent(std::string_view name, const AnalyticsParameters& parameters) = 0;
};

}  // namespace engine
