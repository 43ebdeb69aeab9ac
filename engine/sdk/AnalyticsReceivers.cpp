/*
 * Fills or clears the current instance of five services as one group. The desktop receivers share
 * ownership of a single journal, so it stays open as long as one of them, or a caller, holds it.
 */
#include "engine/sdk/AnalyticsReceivers.h"

#include "engine/sdk/DesktopAnalyticsSdk.h"
#include "engine/sdk/DesktopAppMetricsSdk.h"
#include "engine/sdk/DesktopAttributionSdk.h"
#include "engine/sdk/DesktopEngineAnalytics.h"
#include "engine/sdk/DesktopSocialSdk.h"

namespace engine {

std::shared_ptr<AnalyticsJournal> AnalyticsReceivers::InstallDesktop(const std::string& journalPath) {
    auto journal = std::make_shared<AnalyticsJournal>(journalPath);
    AnalyticsSdk::SetCurrent(std::make_unique<DesktopAnalyticsSdk>(journal));
    AppMetricsSdk::SetCurrent(std::make_unique<DesktopAppMetricsSdk>(journal));
    SocialSdk::SetCurrent(std::make_unique<DesktopSocialSdk>(journal));
    EngineAnalytics::SetCurrent(std::make_unique<DesktopEngineAnalytics>(journal));
    AttributionSdk::SetCurrent(std::make_unique<DesktopAttributionSdk>(journal));
    // The returned pointer is an owner too: a caller that keeps it keeps the journal alive past
    // Uninstall.
    return journal;
}

void AnalyticsReceivers::Uninstall() {
    AnalyticsSdk::SetCurrent(nullptr);
    AppMetricsSdk::SetCurrent(nullptr);
    SocialSdk::SetCurrent(nullptr);
    EngineAnalytics::SetCurrent(nullptr);
    AttributionSdk::SetCurrent(nullptr);
}

}  // namespace engine
