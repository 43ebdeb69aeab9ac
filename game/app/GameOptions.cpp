/*
 * Returns the level selection and the rate-dialog flag to their defaults.
 */
#include "game/app/GameOptions.h"

namespace game {

void GameOptions::Reset() {
    _LevelIndex = 0;
    _LevelBaseConfig = {};
    _LocationSceneName.clear();
    ShowRateDialog = false;
}

}  // namespace game
