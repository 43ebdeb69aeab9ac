#include "game/scenes/GameFlow.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/common/GameOptions.h"
#include "game/profile/DataBase.h"
#include "game/profile/MetagameConfig.h"
#include "game/profile/Profile.h"
#include "game/common/SceneName.h"
#include "game/play/LevelPlay.h"
#include "game/play/PlayScreen.h"

namespace game {

namespace {

// The level list, read once from the shipped configuration.
const MetagameConfig& Config() {
    static MetagameConfig config = [] {
        MetagameConfig c;
        if (!c.LoadSceneData(DataBase::SceneDataPath()))
            engine::Log::Error("The level list cannot be read <" + DataBase::SceneDataPath() + ">");
        return c;
    }();
    return config;
}

}  // namespace

int GameFlow::NextLevelIndex(int completed, int levelCount) {
    if (levelCount <= 0) return -1;
    if (completed >= 0 && completed < levelCount) return completed;
    // Every level done: one of the levels before the last, at random (a single level replays itself).
    return levelCount > 1 ? engine::Random::Range(0, levelCount - 1) : 0;
}

void GameFlow::RegisterScenes() {
    engine::SceneManager::Register(SceneName::Hog, [](engine::Scene& scene) {
        const std::string& id = GameOptions::LocationSceneName();
        LevelPlay* play = PlayScreen::Build(scene, PlayScreen::LevelsFolder(), PlayScreen::CommonFolder(), id);
        if (!play) {
            engine::Log::Error("Level <" + id + "> cannot be played");
            return;
        }
        auto* flow = scene.CreateRoot("GameFlow")->AddComponent<GameFlow>();
        flow->OnTitle = false;
        play->WinEvent.Add(flow, &GameFlow::WinHandler);
    });
}

void GameFlow::Start() {
    if (!OnTitle) return;
    Profile::LoadProfile();
    Invoke(&GameFlow::OpenLevel, TitleSeconds);
}

void GameFlow::WinHandler() {
    Invoke(&GameFlow::CompleteLevel, WinPauseSeconds);
}

void GameFlow::OpenLevel() {
    const auto& levels = Config().Levels;
    const int index = NextLevelIndex(Profile::Data().Level, static_cast<int>(levels.size()));
    if (index < 0) return;
    const LevelConfig& level = levels[static_cast<std::size_t>(index)];
    GameOptions::Set(index, level.Config, level.LocationID);
    engine::Log::Info("Level " + std::to_string(index + 1) + " <" + level.LocationID + ">");
    engine::SceneManager::LoadScene(SceneName::Hog);
}

void GameFlow::CompleteLevel() {
    if (GameOptions::LevelIndex() == Profile::Data().Level) Profile::ChangeLevel(Profile::Data().Level + 1);
    Profile::Save(true);
    OpenLevel();
}

}  // namespace game
