#include "engine/sdk/AnalyticsSdk.h"

#include "engine/sdk/AnalyticsQueue.h"
#include "engine/sdk/ServiceSlot.h"

namespace engine {

namespace {

// No SDK installed: the dependencies are never reported available, so nothing is ever sent.
class OffAnalyticsSdk final : public AnalyticsSdk {
public:
    void CheckDependencies(std::function<void(DependencyStatus)>) override {}
    std::shared_ptr<const AnalyticsApp> DefaultApp() override { return nullptr; }
    void LogEvent(std::string_view) override {}
    void LogEvent(std::string_view, const AnalyticsParameters&) override {}
};

using Slot = ServiceSlot<AnalyticsSdk, OffAnalyticsSdk>;

}  // namespace

const char* DependencyStatusName(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available:
            return "Available";
        case DependencyStatus::UnavailableMissing:
            return "UnavailableMissing";
        case DependencyStatus::UnavailableUpdating:
            return "UnavailableUpdating";
        case DependencyStatus::UnavailableOther:
            return "UnavailableOther";
    }
    return "Unknown";
}

AnalyticsSdk& AnalyticsSdk::Current() {
    return Slot::Current();
}
void AnalyticsSdk::SetCurrent(std::unique_ptr<AnalyticsSdk> sdk) {
    AnalyticsQueue::Flush();  // the worker is done with the one it replaces
    Slot::Set(std::move(sdk));
}

}  // namespace engine
