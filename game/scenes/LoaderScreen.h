#pragma once
// The picture shown while the game starts: two views of a generated landscape, the title and the level
// about to open.

namespace engine {
class Scene;
}

namespace game {

class LocalizeLabel;

/// Adds the start-up screen's cameras, picture, title and next-level caption to a scene (whose text
/// table must exist); returns the caption.
LocalizeLabel* BuildLoaderScreen(engine::Scene& scene);

}  // namespace game
