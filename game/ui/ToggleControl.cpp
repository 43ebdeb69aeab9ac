/*
 * Plays the clip that matches the value, with isAnimated keeping one state's clip from being
 * started twice. Changing the value clears that flag before Animate; SetValueNow sets it instead,
 * because the end pose is shown directly.
 */
#include "game/ui/ToggleControl.h"

namespace game {

void ToggleControl::Awake() {
    WidgetControl::Awake();
    if (value) Animate();
}

void ToggleControl::Animate() {
    if (isAnimated) return;
    isAnimated = true;
    PlayClip(value ? _OnClip : _OffClip);
}

void ToggleControl::OnPointerUp(engine::PointerEventData&) {
    value = !value;
    isAnimated = false;
    Animate();
    valueChangedEvent.Raise(value);
}

void ToggleControl::SetValue(bool v) {
    if (v == value) return;
    value = v;
    isAnimated = false;
    Animate();
}

void ToggleControl::SetValueNow(bool v) {
    value = v;
    isAnimated = true;
    ShowClipEnd(value ? _OnClip : _OffClip);
}

}  // namespace game
