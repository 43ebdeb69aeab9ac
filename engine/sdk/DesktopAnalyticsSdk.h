#pragma once
// The desktop analytics SDK: its dependencies are always available (answered on a worker thread, as
// the phone SDK does); events go to the analytics journal as receiver "analytics".

#include <memory>
#include <thread>
#include <vector>

#include "engine/sdk/AnalyticsJournal.h"
#include "engine/sdk/AnalyticsSdk.h"

namespace engine {

class DesktopAnalyticsSdk final : public AnalyticsSdk {
public:
    static constexpr const char* Receiver = "analytics";

    explicit DesktopAnalyticsSdk(std::shared_ptr<AnalyticsJournal> journal);
    /// Waits for a dependency check still running.
    ~DesktopAnalyticsSdk() override;

    void CheckDependencies(std::function<void(DependencyStatus)> continuation) override;
    std::shared_ptr<const AnalyticsApp> DefaultApp() override { return _App; }
    void LogEvent(std::string_view name) override;
    void LogEvent(std::string_view name, const AnalyticsParameters& parameters) override;

private:
    std::shared_ptr<AnalyticsJournal> _Journal;
    std::shared_ptr<const AnalyticsApp> _App;
    std::vector<std::thread> _Checks;
};

}  // namespace engine
