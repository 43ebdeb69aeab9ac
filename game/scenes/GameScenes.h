#pragma once
// Registers the game's scenes with the scene manager: the start-up scene, the clean-up scene every level
// launch passes through and the game scene.

namespace engine {
class Scene;
}

namespace game {

/// The scene the game starts in.
inline constexpr const char* kFirstScene = "Loader";

/// Registers every scene builder by its name.
void RegisterGameScenes();

/// Adds the run-long holders to a scene, on an object that survives scene switches: the configuration
/// holder (with the shipped level list and tuning), the level launch, the session timers and the
/// analytics managers and the rewarded videos' manager. Nothing when they exist already (the start-up scene
/// entered again).
void BuildServices(engine::Scene& scene);

}  // namespace game
