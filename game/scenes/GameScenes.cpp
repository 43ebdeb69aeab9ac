#include "game/scenes/GameScenes.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/common/SceneName.h"
#include "game/level/LevelHooks.h"
#include "game/profile/DataBase.h"
#include "game/profile/Profile.h"
#include "game/scenes/GameFlow.h"
#include "game/scenes/LoaderScreen.h"

namespace game {

void RegisterGameScenes() {
    // A level scene opened without a loaded profile goes back to start-up.
    LevelHooks::IsProfileLoaded = [] { return Profile::Instance() != nullptr; };
    // The start-up scene.
    engine::SceneManager::Register(SceneName::Loader, [](engine::Scene& scene) {
        engine::GameObject* root = scene.CreateRoot("Loader");
        // The configuration holder, with the shipped level list and tuning as its scene data.
        auto* dataBase = root->AddComponent<DataBase>();
        dataBase->MetagameConfig_.LoadSceneData(DataBase::SceneDataPath());
        BuildLoaderScreen(scene);
        // After the title, the player's level.
        root->AddComponent<GameFlow>();
    });
    GameFlow::RegisterScenes();
    // The clean-up scene that every level launch passes through is empty by design.
    engine::SceneManager::Register(SceneName::CleanupLoader, [](engine::Scene&) {});
}

}  // namespace game
