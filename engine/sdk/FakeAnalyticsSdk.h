#pragma once
// Test double of the analytics SDK: records every event ("LogEvent"); the dependency check waits until
// the test answers it with CompleteCheck.

#include <functional>

#include "engine/sdk/AnalyticsCall.h"
#include "engine/sdk/AnalyticsSdk.h"

namespace engine {

class FakeAnalyticsSdk final : public AnalyticsSdk, public AnalyticsRecorder {
public:
    void CheckDependencies(std::function<void(DependencyStatus)> continuation) override {
        _Continuation = std::move(continuation);
    }
    /// Answers the pending dependency check.
    void CompleteCheck(DependencyStatus status) {
        if (auto c = std::move(_Continuation)) c(status);
    }
    std::shared_ptr<const AnalyticsApp> DefaultApp() override { return app; }
    void LogEvent(std::string_view name) override { Record("LogEvent", name); }
    void LogEvent(std::string_view name, const AnalyticsParameters& parameters) override {
        Record("LogEvent", name, parameters);
    }

    std::shared_ptr<const AnalyticsApp> app = std::make_shared<AnalyticsApp>(AnalyticsApp{"fake"});

private:
    std::function<void(DependencyStatus)> _Continuation;
};

}  // namespace engine
