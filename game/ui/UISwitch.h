#pragma once
// A two-sprite toggle: its target image shows the on sprite when checked and the off sprite when not.

#include <memory>

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
class Sprite;
}  // namespace engine

namespace game {

class UISwitch : public engine::Component {
public:
    engine::WeakRef<engine::Image> TargetImage;
    std::shared_ptr<engine::Sprite> OnSprite;
    std::shared_ptr<engine::Sprite> OffSprite;

    bool Checked() const { return _checked; }
    /// Stores the state and shows its sprite.
    void SetChecked(bool value);
    /// Shows the sprite of the current state.
    void Refresh();

private:
    bool _checked = false;
};

}  // namespace game
