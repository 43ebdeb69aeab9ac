/*
 * Turns a press of play into a level launch: OnPlay picks the level and sets it up, then LoadHog
 * prepares the rules, saves the profile and goes to the clean-up scene a frame later. Callers that
 * enter at LoadHog must have set up the level themselves.
 */
#include "game/flow/GameAPI.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "game/common/GameOptions.h"
#include "game/common/HogRules.h"
#include "game/common/SceneName.h"
#include "game/flow/CleanupLoader.h"
#include "game/profile/DataBase.h"
#include "game/profile/Profile.h"

namespace game {

void GameAPI::Awake() {
    _Instance = this;
    engine::Input::SetMultiTouchEnabled(HogRules::UseZoom);
}

void GameAPI::OnDestroy() {
    if (_Instance.Get() == this) _Instance = nullptr;
}

int GameAPI::PickLevel(int level, int levelCount, bool allCompleted, int previous) {
    if (!allCompleted) return level < 0 ? 0 : level;
    if (levelCount <= 1) return 0;
    // With no usable previous level there is nothing to avoid, so the draw covers the whole list.
    if (previous < 0 || previous >= levelCount) return engine::Random::Range(0, levelCount);
    // One of the other levels, each as likely: draw among levelCount - 1 and step over the previous one.
    const int pick = engine::Random::Range(0, levelCount - 1);
    // With 5 levels and previous 2, draws 0 and 1 stay, while 2 and 3 become 3 and 4.
    return pick >= previous ? pick + 1 : pick;
}

void GameAPI::OnPlay() {
    const int count = static_cast<int>(DataBase::MetagameConfig().Levels.size());
    if (count == 0) {
        engine::Log::Error("No levels to play: the level list is empty");
        return;
    }
    const bool allCompleted = Profile::IsAllLevelCompleted();
    if (allCompleted) previousRandom = GameOptions::LevelIndex();
    int level = PickLevel(Profile::Data().Level, count, allCompleted, previousRandom);
    if (StartLevel >= 0 && StartLevel < count) level = StartLevel;
    // The requested start level serves one launch only; resetting it returns later plays to the
    // normal choice.
    StartLevel = -1;
    GameOptions::SetupLevel(level);
    LoadHog();
}

void GameAPI::LoadHog() {
    HogRules::Initialize();
    Profile::Save(false);
    StartCoroutine(LoadHogSequence());
}

engine::Coroutine GameAPI::LoadHogSequence() {
    co_await engine::WaitFrame();
    CleanupLoader::LoadScene(SceneName::Hog);
}

}  // namespace game
