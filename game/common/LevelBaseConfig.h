#pragma once
// How one level is played.

#include <string>
#include <vector>

#include "game/common/LocationGameType.h"

namespace game {

struct LevelBaseConfig {
    LocationGameType GameType = LocationGameType::Differences;  // kind of level; selects the generation
    bool UseRandomItems = true;              // differences drawn at random from the picture's candidates
    bool UseMirror = false;                  // cameras with a mirror component show their picture mirrored
    bool UseFlashlight = false;              // the pictures lie dark but for a light that follows the
                                             // pointer; only what it lights can be found
    int CustomSeed = 0;                      // seed of the draw; 0: the level index is the seed
    std::vector<std::string> RequiredItems;  // differences to use when UseRandomItems is false

    bool operator==(const LevelBaseConfig&) const = default;
};

}  // namespace game
