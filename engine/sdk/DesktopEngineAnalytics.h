#pragma once
// The desktop stand-in of the engine's analytics service: custom events go to the analytics journal
// as receiver "engine".

#include <memory>

#include "engine/sdk/AnalyticsJournal.h"
#include "engine/sdk/EngineAnalytics.h"

namespace engine {

class DesktopEngineAnalytics final : public EngineAnalytics {
public:
    static constexpr const char* Receiver = "engine";

    explicit DesktopEngineAnalytics(std::shared_ptr<AnalyticsJournal> journal)
        : _Journal(std::move(journal)) {}

    void CustomEvent(std::string_view name, const AnalyticsParameters& parameters) override {
        _Journal->Event(Receiver, name, parameters);
    }

private:
    std::shared_ptr<AnalyticsJournal> _Journal;
};

}  // namespace engine
