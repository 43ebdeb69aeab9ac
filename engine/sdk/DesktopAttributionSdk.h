#pragma once
// The desktop attribution SDK: events go to the analytics journal as receiver "attribution", the start
// of the ad-revenue module as the operation "start_ad_revenue".

#include <memory>

#include "engine/sdk/AnalyticsJournal.h"
#include "engine/sdk/AttributionSdk.h"

namespace engine {

class DesktopAttributionSdk final : public AttributionSdk {
public:
    static constexpr const char* Receiver = "attribution";

    explicit DesktopAttributionSdk(std::shared_ptr<AnalyticsJournal> journal)
        : _Journal(std::move(journal)) {}

    void SendEvent(std::string_view name, const AnalyticsParameters& parameters) override {
        _Journal->Event(Receiver, name, parameters);
    }
    void StartAdRevenue() override { _Journal->Operation(Receiver, "start_ad_revenue"); }

private:
    std::shared_ptr<AnalyticsJournal> _Journal;
};

}  // namespace engine
