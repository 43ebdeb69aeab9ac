/*
 * Swaps the faces of a linked button by checked state; the state is kept even when the button or
 * check mark is gone.
 */
#include "game/ui/DyadToggleButton.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/ui/ButtonFeedback.h"

namespace game {

// Has to run before the first Refresh, which overwrites the very button faces that are saved here.
void DyadToggleButton::Awake() {
    if (ButtonFeedback* b = button.Get()) {
        _NotCheckedSpriteState.pressedSprite = b->Pressed;
        _NotChecked = b->Normal;
    }
    Refresh();
}

void DyadToggleButton::SetIsChecked(bool value) {
    _IsChecked = value;
    Refresh();
}

void DyadToggleButton::Refresh() {
    if (ButtonFeedback* b = button.Get()) {
        b->Normal = _IsChecked ? Checked : _NotChecked;
        b->Pressed = (_IsChecked ? CheckedSpriteState : _NotCheckedSpriteState).pressedSprite;
        if (engine::Image* face = b->Target.Get()) face->sprite = b->Normal;
    }
    if (engine::GameObject* check = Check.Get()) check->SetActive(_IsChecked);
}

}  // namespace game
