/*
 * Keeps the current app-metrics SDK in a slot backed by a do-nothing one, so Current gives a
 * usable reference even after SetCurrent(nullptr).
 */
#include "engine/sdk/AppMetricsSdk.h"

#include "engine/sdk/AnalyticsQueue.h"
#include "engine/sdk/ServiceSlot.h"

namespace engine {

namespace {

class OffAppMetricsSdk final : public AppMetricsSdk {
public:
    void ReportEvent(std::string_view, const AnalyticsParameters&) override {}
    void SendEventsBuffer() override {}
    void ReportUserProfile(std::string_view, std::string_view) override {}
    void ReportUserProfile(std::string_view, double) override {}
};

using Slot = ServiceSlot<AppMetricsSdk, OffAppMetricsSdk>;

}  // namespace

AppMetricsSdk& AppMetricsSdk::Current() {
    return Slot::Current();
}
// Ownership moves into the slot; a reference taken from Current earlier must not be kept across
// this call.
void AppMetricsSdk::SetCurrent(std::unique_ptr<AppMetricsSdk> sdk) {
    AnalyticsQueue::Flush();  // the worker is done with the one it replaces
    Slot::Set(std::move(sdk));
}

}  // namespace engine
