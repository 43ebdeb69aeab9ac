#include "game/flow/CleanupLoader.h"

#include "engine/scene/SceneManager.h"
#include "game/common/GameOptions.h"
#include "game/common/SceneName.h"
#include "game/level/LocationSceneLoader.h"
#include "game/profile/DataBase.h"
#include "game/profile/Profile.h"

namespace game {

void CleanupLoader::LoadScene(const std::string& sceneName) {
    _SceneName = sceneName;
    engine::SceneManager::LoadScene(SceneName::CleanupLoader);
}

bool CleanupLoader::ShouldOfferRating(int levelIndex, bool rated, int rateUsLevel, int interval) {
    const int n = levelIndex + 1;
    if (rated || levelIndex <= 0 || n < rateUsLevel) return false;
    if (n == rateUsLevel) return true;
    return interval > 0 && (n - rateUsLevel) % interval == 0;
}

void CleanupLoader::Start() {
    const auto& config = DataBase::MetagameConfig();
    GameOptions::ShowRateDialog = ShouldOfferRating(GameOptions::LevelIndex(), Profile::Data().Rated,
                                                    config.RateUsLevel, config.RateUsLevelsInterval);
    StartCoroutine(Cleanup());
}

engine::Coroutine CleanupLoader::Cleanup() {
    auto unload = engine::SceneManager::UnloadUnusedAssets();
    while (!unload->isDone()) co_await engine::WaitFrame();
    // With the last level freed, the next one's files are read on a worker during the wait.
    if (_SceneName == SceneName::Hog &&
        LocationSceneLoader::IsValidLocationId(GameOptions::LocationSceneName()))
        LocationSceneLoader::Prefetch(LocationSceneLoader::DefaultAssetsFolder() + "/levels",
                                      GameOptions::LocationSceneName());
    co_await engine::WaitSeconds(CleanupDelay);
    // Scene loads complete in the order they were asked for: the target scene replaces this one, then
    // the location scene joins it. A game scene that builds its level itself has no location scene.
    engine::SceneManager::LoadSceneAsync(_SceneName);
    const std::string& location = GameOptions::LocationSceneName();
    if (engine::SceneManager::IsRegistered(location))
        engine::SceneManager::LoadScene(location, engine::LoadSceneMode::Additive);
}

}  // namespace game
