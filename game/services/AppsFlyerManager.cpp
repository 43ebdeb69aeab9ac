/*
 * Queues level milestones for the attribution SDK and starts its ad-revenue module from the
 * component that holds Instance.
 */
#include "game/services/AppsFlyerManager.h"

#include <string>

#include "engine/sdk/AnalyticsQueue.h"
#include "game/services/ManagerInstance.h"

namespace game {

void AppsFlyerManager::Awake() {
    ClaimInstance(Instance, this, "AppsFlyerManager");
}

void AppsFlyerManager::OnDestroy() {
    ReleaseInstance(Instance, this);
}

void AppsFlyerManager::Start() {
    // A component that does not hold Instance must not start the module a second time.
    if (Instance.Get() == this) engine::AnalyticsQueue::StartAdRevenue();
}

void AppsFlyerManager::SetSubscribed(bool value) {
    if (value)
        Subsribe();
    else
        Unsubscribe();
}

void AppsFlyerManager::LogLevelComplete(int level) {
    if (level != 5 && level != 10 && level != 20 && level != 40 && level != 60 && level != 70) return;
    const std::string text = std::to_string(level);
    // Level 10 sends "af_complete_level_10" with "level" set to "10".
    engine::AnalyticsQueue::SendEvent("af_complete_level_" + text, {"level", text});
}

}  // namespace game
