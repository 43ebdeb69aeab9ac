#pragma once
// The start-up screen: the title artwork with the game's name on its banner and the loading spinner.

namespace engine {
class Scene;
}

namespace game {

/// Adds the title's canvas (artwork, name, spinner) to a scene.
void BuildLoaderScreen(engine::Scene& scene);

}  // namespace game
