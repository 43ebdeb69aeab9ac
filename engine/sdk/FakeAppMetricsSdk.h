#pragma once
// Test double of the app-metrics SDK: records "ReportEvent", "SendEventsBuffer" and
// "ReportUserProfile" (the attribute as the one parameter).

#include "engine/sdk/AnalyticsCall.h"
#include "engine/sdk/AppMetricsSdk.h"

namespace engine {

class FakeAppMetricsSdk final : public AppMetricsSdk, public AnalyticsRecorder {
public:
    void ReportEvent(std::string_view name, const AnalyticsParameters& parameters) override {
        Record("ReportEvent", name, parameters);
    }
    void SendEventsBuffer() override { Record("SendEventsBuffer", ""); }
    void ReportUserProfile(std::string_view key, std::string_view value) override {
        AnalyticsParameters attribute;
        attribute.Set(key, value);
        Record("ReportUserProfile", key, attribute);
    }
    void ReportUserProfile(std::string_view key, double value) override {
        AnalyticsParameters attribute;
        attribute.Set(key, value);
        Record("ReportUserProfile", key, attribute);
    }
};

}  // namespace engine
