/*
 * Keeps the current attribution SDK in a slot whose fallback ignores its calls, so code that sends
 * events needs no null check.
 */
#include "engine/sdk/AttributionSdk.h"

#include "engine/sdk/AnalyticsQueue.h"
#include "engine/sdk/ServiceSlot.h"

namespace engine {

namespace {

class OffAttributionSdk final : public AttributionSdk {
public:
    void SendEvent(std::string_view, const AnalyticsParameters&) override {}
    void StartAdRevenue() override {}
};

using Slot = ServiceSlot<AttributionSdk, OffAttributionSdk>;

}  // namespace

AttributionSdk& AttributionSdk::Current() {
    return Slot::Current();
}
void AttributionSdk::SetCurrent(std::unique_ptr<AttributionSdk> sdk) {
    // Flushing after the swap would be too late for reports queued earlier.
    AnalyticsQueue::Flush();  // the worker is done with the one it replaces
    Slot::Set(std::move(sdk));
}

}  // namespace engine
