/*
 * Shows a held button by scaling it and either swapping its sprite or tinting it. The _Pressed
 * flag pairs each press with one release, although pointer up, pointer exit and disabling can all
 * reach Release for the same press.
 */
#include "game/ui/ButtonFeedback.h"

#include "engine/scene/Transform.h"
#include "engine/ui/Image.h"

namespace game {

namespace {
constexpr engine::Color kPressedTint{0.82f, 0.82f, 0.82f, 1.f};
}

void ButtonFeedback::OnPointerDown(engine::PointerEventData& /*eventData*/) {
    if (_Pressed) return;
    _Pressed = true;
    transform().SetLocalScale({PressedScale, PressedScale, 1.f});
    if (engine::Image* image = Target.Get()) {
        if (Pressed)
            image->sprite = Pressed;
        else
            image->color = kPressedTint;
    }
}

void ButtonFeedback::OnPointerUp(engine::PointerEventData& /*eventData*/) {
    Release();
}

void ButtonFeedback::OnPointerExit(engine::PointerEventData& /*eventData*/) {
    Release();
}

void ButtonFeedback::Release() {
    // Without this, a pointer merely passing over would reset a scale, sprite or colour that no
    // press had changed.
    if (!_Pressed) return;
    _Pressed = false;
    transform().SetLocalScale({1.f, 1.f, 1.f});
    if (engine::Image* image = Target.Get()) {
        if (Pressed)
            image->sprite = Normal;
        else
            image->color = engine::Color::White();
    }
}

}  // namespace game
