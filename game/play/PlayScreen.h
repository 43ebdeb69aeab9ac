#pragma once
// Builds the play screen of one level into a scene: the location with its two pictures and cameras, the
// level scene, the event system, a canvas with the two picture areas (each with its camera controller
// and scroll indicators) and the level's play (LevelPlay).

#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Scene;
}  // namespace engine

namespace game {

class LevelPlay;

class PlayScreen {
public:
    /// Builds the screen for `locationId`: `levelsFolder` holds <id>/<id>.level.json, `commonFolder` the
    /// shared effects. Returns the level's play, or null, with the error logged, when the level cannot load
    /// (then nothing of the level is built).
    static LevelPlay* Build(engine::Scene& scene, const std::string& levelsFolder,
                            const std::string& commonFolder, const std::string& locationId);
    /// Where the game finds the baked levels.
    static std::string LevelsFolder();
    /// Where the game finds the effects every level shares.
    static std::string CommonFolder();

    /// A UI element `name` under `parent`, with its anchors, size and anchored position (builders).
    static engine::RectTransform* MakeRect(const char* name, engine::GameObject* parent,
                                           engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                           engine::Vector2 sizeDelta, engine::Vector2 anchoredPosition);
    /// An image of one colour on `rt`, taking pointers when `hitTest` (builders).
    static engine::Image* AddImage(engine::RectTransform* rt, engine::Color color, bool hitTest);

    static constexpr float TopBarHeight = 64.f;  // pixels kept free of scroll indicators at the top
};

}  // namespace game
