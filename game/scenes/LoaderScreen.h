#pragma once
// The picture shown while the game starts: two views of a generated landscape and the title.

namespace engine {
class Scene;
}

namespace game {

/// Adds the start-up screen's cameras, picture and title to a scene.
void BuildLoaderScreen(engine::Scene& scene);

}  // namespace game
