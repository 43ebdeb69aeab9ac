#include "game/scenes/GameScenes.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/AudioPlayers.h"
#include "game/common/SceneName.h"
#include "game/level/LevelHooks.h"
#include "game/profile/DataBase.h"
#include "game/profile/Profile.h"
#include "game/scenes/GameFlow.h"
#include "game/scenes/LoaderScreen.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AppMetricaManager.h"
#include "game/services/AppsFlyerManager.h"
#include "game/services/DontDestroy.h"
#include "game/services/FacebookManager.h"

namespace game {

namespace {

// The holders that serve the whole run, on one object that survives scene switches: the configuration
// (with the shipped level list and tuning as its scene data; the level scenes read it too) and the
// service managers. Coming back to the start-up scene finds them alive and makes no second set.
void BuildServiceManagers(engine::Scene& scene) {
    if (AnalyticsManager::Instance) return;
    engine::GameObject* services = scene.CreateRoot("Services");
    services->AddComponent<DontDestroy>();
    if (!DataBase::Instance)
        services->AddComponent<DataBase>()->MetagameConfig_.LoadSceneData(DataBase::SceneDataPath());
    services->AddComponent<AnalyticsManager>();
    services->AddComponent<AppMetricaManager>();
    services->AddComponent<AppsFlyerManager>();
    services->AddComponent<FacebookManager>();
}

}  // namespace

void RegisterGameScenes() {
    // A level scene opened without a loaded profile goes back to start-up.
    LevelHooks::IsProfileLoaded = [] { return Profile::Instance() != nullptr; };
    // The start-up scene.
    engine::SceneManager::Register(SceneName::Loader, [](engine::Scene& scene) {
        engine::GameObject* root = scene.CreateRoot("Loader");
        BuildServiceManagers(scene);
        BuildLoaderScreen(scene);
        // Effects, music and vibration, made once and kept for the whole run.
        AudioPlayers::Create();
        // After the title, the player's level.
        root->AddComponent<GameFlow>();
    });
    GameFlow::RegisterScenes();
    // The clean-up scene that every level launch passes through is empty by design.
    engine::SceneManager::Register(SceneName::CleanupLoader, [](engine::Scene&) {});
}

}  // namespace game
