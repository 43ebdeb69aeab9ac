#pragma once
// Registers the game's scenes with the scene manager.

#include "game/common/SceneName.h"

namespace game {

/// The scene the game starts in.
inline constexpr const char* kFirstScene = SceneName::Loader;

/// Registers every scene builder by its name.
void RegisterGameScenes();

}  // namespace game
