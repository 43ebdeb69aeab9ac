// GameOptions' level set-up. It lives with the level launch because it reads the configured level list
// and the profile, which sit above the statics.

#include "engine/core/Log.h"
#include "game/common/GameOptions.h"
#include "game/profile/DataBase.h"
#include "game/profile/Profile.h"
#include "game/services/CustomAnalytics.h"

namespace game {

namespace {

std::string GameTypeName(LocationGameType type) {
    const char* name = LocationGameTypeName(type);
    return name ? name : std::to_string(static_cast<int>(type));
}

}  // namespace

void GameOptions::SetupLevel(int levelIndex) {
    const auto& levels = DataBase::MetagameConfig().Levels;
    if (levelIndex < 0 || levelIndex >= static_cast<int>(levels.size())) {
        engine::Log::Error("Level index outside the level list <" + std::to_string(levelIndex) + ">");
        return;
    }
    const LevelConfig& level = levels[static_cast<std::size_t>(levelIndex)];
    Set(levelIndex, level.Config, level.LocationID);
    engine::Log::Info("Level " + std::to_string(levelIndex + 1) + " <" + level.LocationID + ">");
    const std::vector<std::string> parameters = {"lvl", std::to_string(levelIndex + 1), "location_game_type",
                                                 GameTypeName(level.Config.GameType)};
    CustomAnalytics::Log("level_started", parameters);
    if (Profile::IsAllLevelCompleted()) CustomAnalytics::Log("random_started", parameters);
}

void GameOptions::RestartLevel() {
    SetupLevel(_LevelIndex);
}

}  // namespace game
