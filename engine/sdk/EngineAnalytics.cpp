#include "engine/sdk/EngineAnalytics.h"

#include "engine/sdk/AnalyticsQueue.h"
#include "engine/sdk/ServiceSlot.h"

namespace engine {

namespace {

class OffEngineAnalytics final : public EngineAnalytics {
public:
    void CustomEvent(std::string_view, const AnalyticsParameters&) override {}
};

using Slot = ServiceSlot<EngineAnalytics, OffEngineAnalytics>;

}  // namespace

EngineAnalytics& EngineAnalytics::Current() {
    return Slot::Current();
}
void EngineAnalytics::SetCurrent(std::unique_ptr<EngineAnalytics> service) {
    AnalyticsQueue::Flush();  // the worker is done with the one it replaces
    Slot::Set(std::move(service));
}

}  // namespace engine
