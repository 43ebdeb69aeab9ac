/*
 * Holds the launched level's options in static members; Set replaces the three level values but
 * leaves ShowRateDialog, which Reset clears.
 */
#include "game/common/GameOptions.h"

namespace game {

void GameOptions::Reset() {
    _LevelIndex = 0;
    _LevelBaseConfig = {};
    _LocationSceneName.clear();
    ShowRateDialog = false;
}

void GameOptions::Set(int levelIndex, game::LevelBaseConfig config, std::string locationSceneName) {
    _LevelIndex = levelIndex;
    _LevelBaseConfig = std::move(config);
    _LocationSceneName = std::move(locationSceneName);
}

}  // namespace game
