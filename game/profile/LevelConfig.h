#pragma once
// One entry of the configured level list.

#include <string>

#include "game/common/LevelBaseConfig.h"

namespace game {

struct LevelConfig {
    std::string LocationID;  // the level's location scene, loaded beside the game scene
    LevelBaseConfig Config;  // how the level is played

    bool operator==(const LevelConfig&) const = default;
};

}  // namespace game
