/*
 * Connects the game to the social SDK: activation reports, log-in, log-out and app events. Results
 * reach the game through the static events OnInitialized and OnLogined, so a listener needs no
 * pointer to the manager. Awake does not start the SDK; until Initialize has been called and
 * answered, Login only reports the present state and LogAppEvent drops what it is given.
 */
#include "game/services/FacebookManager.h"

#include "engine/sdk/AnalyticsQueue.h"
#include "engine/sdk/SocialSdk.h"
#include "game/services/ManagerInstance.h"

namespace game {

void FacebookManager::Awake() {
    ClaimInstance(Instance, this, "FacebookManager");
}

void FacebookManager::OnDestroy() {
    ReleaseInstance(Instance, this);
}

void FacebookManager::OnApplicationPause(bool paused) {
    // Resuming before the SDK is ready reports nothing here, as Initialize's callback makes the
    // first activation report itself.
    if (!paused && engine::SocialSdk::Current().IsInitialized()) engine::AnalyticsQueue::ActivateApp();
}

void FacebookManager::Initialize() {
    engine::WeakRef<FacebookManager> self(this);
    engine::SocialSdk::Current().Init([self] {
        // A manager destroyed while the SDK was starting hears nothing.
        if (!self) return;
        engine::AnalyticsQueue::ActivateApp();
        OnInitialized.RaiseIfAny();
    });
}

void FacebookManager::Login() {
    auto& sdk = engine::SocialSdk::Current();
    // With nothing to ask, the event is raised inside this call, so a listener has to be
    // subscribed before Login is called.
    if (!sdk.IsInitialized() || sdk.IsLoggedIn()) {
        OnLogined.RaiseIfAny(sdk.IsLoggedIn());
        return;
    }
    engine::WeakRef<FacebookManager> self(this);
    sdk.LogInWithReadPermissions(readPermissions, [self](bool loggedIn) {
        if (self) OnLogined.RaiseIfAny(loggedIn);
    });
}

void FacebookManager::Logout() {
    engine::SocialSdk::Current().LogOut();
}

bool FacebookManager::IsLoggedIn() const {
    return engine::SocialSdk::Current().IsLoggedIn();
}

std::optional<std::string> FacebookManager::Token() const {
    return engine::SocialSdk::Current().AccessToken();
}

bool FacebookManager::TakesEvents() {
    return Instance && engine::SocialSdk::Current().IsInitialized();
}

void FacebookManager::LogAppEvent(std::string_view logEvent, std::optional<float> valueToSum,
                                  const engine::AnalyticsParameters& parameters) {
    if (!engine::SocialSdk::Current().IsInitialized()) return;
    engine::AnalyticsQueue::LogAppEvent(logEvent, valueToSum, parameters);
}

}  // namespace game
