/*
 * Holds the live manager and passes user-profile attributes to the analytics queue only while
 * there is one. Callers need not check first: without a manager, both overloads drop the attribute
 * silently.
 */
#include "game/services/AppMetricaManager.h"

#include "engine/sdk/AnalyticsQueue.h"
#include "game/services/ManagerInstance.h"

namespace game {

void AppMetricaManager::Awake() {
    ClaimInstance(_Instance, this, "AppMetricaManager");
}

void AppMetricaManager::OnDestroy() {
    ReleaseInstance(_Instance, this);
}

void AppMetricaManager::ReportUserProfileUpdate(std::string_view key, std::string_view value) {
    if (_Instance) engine::AnalyticsQueue::ReportUserProfile(key, value);
}

void AppMetricaManager::ReportUserProfileUpdate(std::string_view key, double value) {
    if (_Instance) engine::AnalyticsQueue::ReportUserProfile(key, value);
}

}  // namespace game
