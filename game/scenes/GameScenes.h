#pragma once
// Registers the game's scenes with the scene manager.

namespace game {

/// The scene the game starts in.
inline constexpr const char* kFirstScene = "Loader";

/// Registers every scene builder by its name.
void RegisterGameScenes();

}  // namespace game
