/*
 * Drives a run from the title through one level after another. On the title, Start sets up the
 * services and schedules OpenLevel, which picks a level, stores it in GameOptions and loads the
 * play scene. The builder registered by RegisterScenes, which must have run by then, adds a new
 * GameFlow to that scene and ties it to the win event. WinHandler then leads to CompleteLevel,
 * which updates the profile and calls OpenLevel again.
 */
#include "game/scenes/GameFlow.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/Sound.h"
#include "game/common/GameOptions.h"
#include "game/profile/DataBase.h"
#include "game/profile/MetagameConfig.h"
#include "game/profile/Profile.h"
#include "game/common/SceneName.h"
#include "game/play/GameDifferencesDialog.h"
#include "game/play/LevelPlay.h"
#include "game/play/PlayHud.h"
#include "game/play/PlayScreen.h"
#include "game/services/AnalyticsManager.h"
#include "game/services/AppsFlyerManager.h"
#include "game/services/CustomAnalytics.h"
#include "game/services/FacebookManager.h"
#include "game/services/FirebaseManager.h"

namespace game {

namespace {

// The level list, read once from the shipped configuration.
const MetagameConfig& Config() {
    // The initialiser runs on the first call only. A failed read is therefore logged once and not
    // tried again.
    static MetagameConfig config = [] {
        MetagameConfig c;
        if (!c.LoadSceneData(DataBase::SceneDataPath()))
            engine::Log::Error("The level list cannot be read <" + DataBase::SceneDataPath() + ">");
        return c;
    }();
    return config;
}

}  // namespace

// `completed` doubles as the index of the next level, since indexes start at 0: with 40 levels, 12
// completed gives index 12. With 40 completed the pick is Range(0, 39). A negative count also ends
// up in the replay branch.
int GameFlow::NextLevelIndex(int completed, int levelCount) {
    // An empty list gives -1, which OpenLevel takes as nothing to open.
    if (levelCount <= 0) return -1;
    if (completed >= 0 && completed < levelCount) return completed;
    // Every level done: one of the levels before the last, at random (a single level replays itself).
    return levelCount > 1 ? engine::Random::Range(0, levelCount - 1) : 0;
}

int GameFlow::LevelCount() { return static_cast<int>(Config().Levels.size()); }

void GameFlow::RegisterScenes() {
    engine::SceneManager::Register(SceneName::Hog, [](engine::Scene& scene) {
        const std::string& id = GameOptions::LocationSceneName();
        LevelPlay* play = PlayScreen::Build(scene, PlayScreen::LevelsFolder(), PlayScreen::CommonFolder(), id);
        if (!play) {
            engine::Log::Error("Level <" + id + "> cannot be played");
            return;
        }
        GameDifferencesDialog* screen = PlayHud::Build(*play);
        auto* flow = scene.CreateRoot("GameFlow")->AddComponent<GameFlow>();
        // OnTitle is true by default and has to be cleared before Start runs, or the level would
        // go through start-up again and open another level.
        flow->OnTitle = false;
        flow->Screen = screen;
        if (screen) screen->ResultEvent.Add(flow, &GameFlow::WinHandler);
    });
}

void GameFlow::Start() {
    if (!OnTitle) return;
    // The analytics part of start-up: the SDK check first, events only once the profile is loaded.
    FirebaseManager::CheckDependencies();
    Profile::LoadProfile();
    // Each service is optional and skipped when absent. The start events come last, after all
    // three have been set up.
    if (AnalyticsManager* analytics = AnalyticsManager::Instance.Get()) analytics->Subscribe();
    if (FacebookManager* social = FacebookManager::Instance.Get()) social->Initialize();
    if (AppsFlyerManager* attribution = AppsFlyerManager::Instance.Get()) attribution->SetSubscribed(true);
    if (AnalyticsManager* analytics = AnalyticsManager::Instance.Get()) {
        analytics->LogGameStartEvent();
        analytics->LogTestSegmentEvent();
    }
    // A level from the command line skips the title's wait; otherwise the title stays for
    // TitleSeconds.
    Invoke(&GameFlow::OpenLevel, StartLevel >= 0 ? 0.f : TitleSeconds);
}

void GameFlow::WinHandler() {
    const GameDialog* screen = Screen.Get();
    // The time is taken at the win, because CompleteLevel runs only after the pause. If the screen
    // is already gone, it counts as 0.
    _PlayTime = screen ? screen->GameTime() : 0.f;
    Invoke(&GameFlow::CompleteLevel, ResultSeconds);
}

void GameFlow::OpenLevel() {
    const auto& levels = Config().Levels;
    int index = NextLevelIndex(Profile::Data().Level, static_cast<int>(levels.size()));
    // A chosen level outside the list is ignored in favour of the profile's. The choice is cleared
    // either way, so the next call follows the profile again.
    if (StartLevel >= 0 && StartLevel < static_cast<int>(levels.size())) index = StartLevel;
    StartLevel = -1;
    if (index < 0) return;
    const LevelConfig& level = levels[static_cast<std::size_t>(index)];
    // This must come before LoadScene: the scene's builder reads the level's name from
    // GameOptions.
    GameOptions::Set(index, level.Config, level.LocationID);
    engine::Log::Info("Level " + std::to_string(index + 1) + " <" + level.LocationID + ">");
    const std::string number = std::to_string(index + 1);
    const char* type = LocationGameTypeName(level.Config.GameType);
    // The list holds views, not copies, so `number` has to be a named string that outlives both
    // log calls. A missing type name becomes an empty text.
    const std::initializer_list<std::string_view> started{"lvl", number, "location_game_type", type ? type : ""};
    CustomAnalytics::Log("level_started", started);
    if (Profile::IsAllLevelCompleted()) CustomAnalytics::Log("random_started", started);
    engine::SceneManager::LoadScene(SceneName::Hog);
}

void GameFlow::CompleteLevel() {
    // Only the player's next level moves progress on. With Level at 12, winning index 12 makes it
    // 13, while winning index 5 leaves it at 12. The change comes before Save so that it is
    // written, and before OpenLevel, which reads it to choose what follows.
    if (GameOptions::LevelIndex() == Profile::Data().Level) Profile::ChangeLevel(Profile::Data().Level + 1);
    Profile::Save(true);
    const std::string number = std::to_string(GameOptions::LevelIndex() + 1);
    const std::string seconds = CustomAnalytics::WholeSeconds(_PlayTime);
    const std::initializer_list<std::string_view> completed{"lvl", number, "level_time", seconds};
    CustomAnalytics::Log("level_completed", completed);
    if (Profile::IsAllLevelCompleted()) CustomAnalytics::Log("random_completed", completed);
    OpenLevel();
}

}  // namespace game
