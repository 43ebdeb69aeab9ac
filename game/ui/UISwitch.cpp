/*
 * Picks one of two sprites from the stored flag; without a target image just the flag changes.
 */
#include "game/ui/UISwitch.h"

#include "engine/ui/Image.h"

namespace game {

void UISwitch::SetChecked(bool value) {
    _checked = value;
    Refresh();
}

void UISwitch::Refresh() {
    if (engine::Image* image = TargetImage.Get()) image->sprite = _checked ? OnSprite : OffSprite;
}

}  // namespace game
