#pragma once
// A button with two faces: checked, its image and pressed face switch to the checked set and the check
// mark shows; unchecked, it goes back to the faces it had at creation.

#include <memory>

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Image;
class Sprite;
}  // namespace engine

namespace game {

class ButtonFeedback;

class DyadToggleButton : public engine::Component {
public:
    /// The faces a button shows besides its resting one.
    struct SpriteState {
        std::shared_ptr<engine::Sprite> pressedSprite;
    };

    std::shared_ptr<engine::Sprite> Checked;    // resting face when checked
    SpriteState CheckedSpriteState;             // other faces when checked
    engine::WeakRef<ButtonFeedback> button;     // the button whose faces switch
    engine::WeakRef<engine::GameObject> Check;  // shown exactly when checked

    /// Creation: remembers the unchecked faces, then shows the current state.
    void Awake() override;
    bool IsChecked() const { return _IsChecked; }
    void SetIsChecked(bool value);
    void Refresh();

private:
    bool _IsChecked = false;
    std::shared_ptr<engine::Sprite> _NotChecked;
    SpriteState _NotCheckedSpriteState;
};

}  // namespace game
