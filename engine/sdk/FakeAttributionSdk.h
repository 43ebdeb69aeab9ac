#pragma once
// Test double of the attribution SDK: records "SendEvent" and "StartAdRevenue".

#include "engine/sdk/AnalyticsCall.h"
#include "engine/sdk/AttributionSdk.h"

namespace engine {

class FakeAttributionSdk final : public AttributionSdk, public AnalyticsRecorder {
public:
    void SendEvent(std::string_view name, const AnalyticsParameters& parameters) override {
        Record("SendEvent", name, parameters);
    }
    void StartAdRevenue() override { Record("StartAdRevenue", ""); }
};

}  // namespace engine
