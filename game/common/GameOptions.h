#pragma once
// Launch options of the level being launched or played; the level scene reads them at its creation.

#include <string>

#include "game/common/LevelBaseConfig.h"

namespace game {

class GameOptions {
public:
    /// Index into the configured level list of the level being launched or played (initially 0).
    static int LevelIndex() { return _LevelIndex; }
    /// That level's play settings.
    static const game::LevelBaseConfig& LevelBaseConfig() { return _LevelBaseConfig; }
    /// That level's location scene.
    static const std::string& LocationSceneName() { return _LocationSceneName; }

    /// Records the options of the level being launched (the level launch does this before loading it).
    static void Set(int levelIndex, game::LevelBaseConfig config, std::string locationSceneName);

    /// Sets up the launch of entry `levelIndex` of the configured level list: records its options and
    /// reports "level_started" (and "random_started" once every level is done). An index outside the
    /// list is logged and changes nothing. Part of the level launch (game/flow), which callers link.
    static void SetupLevel(int levelIndex);
    /// Sets up the level in play again.
    static void RestartLevel();

    static inline bool ShowRateDialog = false;  // offer the rating dialog when this level is won

    /// Back to the initial options (tests).
    static void Reset();

private:
    static inline int _LevelIndex = 0;
    static inline game::LevelBaseConfig _LevelBaseConfig{};
    static inline std::string _LocationSceneName;
};

}  // namespace game
