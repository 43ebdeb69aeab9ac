/*
 * Events go straight to the shared journal on the calling thread, while a dependency check answers
 * through a thread kept in _Checks until destruction.
 */
#include "engine/sdk/DesktopAnalyticsSdk.h"

namespace engine {

DesktopAnalyticsSdk::DesktopAnalyticsSdk(std::shared_ptr<AnalyticsJournal> journal)
    : _Journal(std::move(journal)), _App(std::make_shared<AnalyticsApp>(AnalyticsApp{"desktop"})) {}

DesktopAnalyticsSdk::~DesktopAnalyticsSdk() {
    // Destroying a joinable std::thread ends the program, so finished checks are joined too; a
    // continuation must return for this to end.
    for (auto& t : _Checks) t.join();
}

void DesktopAnalyticsSdk::CheckDependencies(std::function<void(DependencyStatus)> continuation) {
    _Checks.emplace_back([continuation = std::move(continuation)] {
        if (continuation) continuation(DependencyStatus::Available);
    });
}

void DesktopAnalyticsSdk::LogEvent(std::string_view name) {
    _Journal->Event(Receiver, name, AnalyticsParameters());
}

void DesktopAnalyticsSdk::LogEvent(std::string_view name, const AnalyticsParameters& parameters) {
    _Journal->Event(Receiver, name, parameters);
}

}  // namespace engine
