/*
 * A tap or SetValue changes the value, clears isAnimated and calls Animate, which plays the clip
 * and, for a button turned on, lets the group turn the others off. isAnimated marks the current
 * value as already played, so a change that leaves it set would have no effect on screen.
 */
#include "game/ui/RadioButton.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"

namespace game {

void RadioButtonGroup::Apply(RadioButton* r) {
    // Raised before the loop, so a listener can still find the previous button on.
    optionSelectedEvent.Raise(r ? r->gameObject() : nullptr);
    for (RadioButton* other : engine::FindObjectsOfType<RadioButton>(true)) {
        if (other == r || other->buttonGroup.Get() != this || !other->value) continue;
        other->isAnimated = false;
        other->value = false;
        // The value is already false, so this plays the off clip and does not come back to Apply.
        other->Animate();
    }
}

void RadioButton::Awake() {
    WidgetControl::Awake();
    // A button that starts on also reports itself to its group here.
    if (value) Animate();
}

void RadioButton::Animate() {
    if (isAnimated) return;
    isAnimated = true;
    if (value) {
        if (RadioButtonGroup* group = buttonGroup.Get()) group->Apply(this);
        PlayClip("radiobutton_on");
    } else {
        PlayClip("radiobutton_off");
    }
}

void RadioButton::OnPointerUp(engine::PointerEventData&) {
    if (value) return;
    value = true;
    isAnimated = false;
    Animate();
    // Raised for taps only; SetValue reports through the group alone.
    clickedEvent.Raise();
}

void RadioButton::SetValue(bool v) {
    if (v == value) return;
    value = v;
    isAnimated = false;
    Animate();
}

}  // namespace game
