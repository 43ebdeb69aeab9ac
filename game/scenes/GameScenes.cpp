#include "game/scenes/GameScenes.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/scenes/LoaderScreen.h"

namespace game {

void RegisterGameScenes() {
    // The start-up scene; its components arrive with the start-up flow.
    engine::SceneManager::Register("Loader", [](engine::Scene& scene) {
        scene.CreateRoot("Loader");
        BuildLoaderScreen(scene);
    });
    // The clean-up scene that every level launch passes through is empty by design.
    engine::SceneManager::Register("CleanupLoader", [](engine::Scene&) {});
}

}  // namespace game
