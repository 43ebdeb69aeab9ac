#include "game/services/AppMetricaManager.h"

#include "engine/sdk/AppMetricsSdk.h"
#include "game/services/ManagerInstance.h"

namespace game {

void AppMetricaManager::Awake() {
    ClaimInstance(_Instance, this, "AppMetricaManager");
}

void AppMetricaManager::OnDestroy() {
    ReleaseInstance(_Instance, this);
}

void AppMetricaManager::ReportEvent(std::string_view eventName,
                                    const engine::AnalyticsParameters& parameters) {
    if (!_Instance) return;
    auto& sdk = engine::AppMetricsSdk::Current();
    sdk.ReportEvent(eventName, parameters);
    sdk.SendEventsBuffer();
}

void AppMetricaManager::ReportUserProfileUpdate(std::string_view key, std::string_view value) {
    if (_Instance) engine::AppMetricsSdk::Current().ReportUserProfile(key, value);
}

void AppMetricaManager::ReportUserProfileUpdate(std::string_view key, double value) {
    if (_Instance) engine::AppMetricsSdk::Current().ReportUserProfile(key, value);
}

}  // namespace game
