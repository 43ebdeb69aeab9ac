#pragma once
// An item's icon in the UI: fits the item's sprite into the icon's frame by its longer side (never more
// than 2.5 times the sprite's own size) and plays the found and win states.

#include <memory>

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class Animator;
class Image;
class Sprite;
}  // namespace engine

namespace game {

class HogUIIcon : public engine::Component {
public:
    static constexpr float MaxScale = 2.5f;  // the most a sprite is enlarged

    engine::WeakRef<engine::Image> image;    // shows the sprite
    engine::WeakRef<engine::Animator> anim;  // states "Fade" and "Win"

    /// Shows a sprite fitted into the icon's own rectangle. A sprite without area is shown at size 0.
    void SetIconTexture(std::shared_ptr<engine::Sprite> newSprite);
    /// The item was found: plays "Fade".
    void OnFound();
    /// The level was won: plays "Win".
    void OnWin();
};

}  // namespace game
