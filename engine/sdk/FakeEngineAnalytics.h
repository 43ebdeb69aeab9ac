#pragma once
// Test double of the engine's analytics service: records "CustomEvent".

#include "engine/sdk/AnalyticsCall.h"
#include "engine/sdk/EngineAnalytics.h"

namespace engine {

class FakeEngineAnalytics final : public EngineAnalytics, public AnalyticsRecorder {
public:
    void CustomEvent(std::string_view name, const AnalyticsParameters& parameters) override {
        Record("CustomEvent", name, parameters);
    }
};

}  // namespace engine
