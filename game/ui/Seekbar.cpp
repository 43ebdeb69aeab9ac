/*
 * Pointer positions become a fraction of the background's width, then a value in the range. Store
 * is the single place that clamps the value and derives relativeValue from it, and Apply draws the
 * fill and the knob from relativeValue. Dragging reports each step, while SetValue redraws without
 * raising an event.
 */
#include "game/ui/Seekbar.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/WidgetUtils.h"

namespace game {

void Seekbar::FetchReferences() {
    if (!anim) anim = gameObject()->GetComponent<engine::Animation>();
    if (!background) background = Utils::GetChildByName<engine::RectTransform>("Background", gameObject());
    if (!knob) knob = Utils::GetChildByName<engine::RectTransform>("Knob_shadow", gameObject());
    if (!Fill) Fill = Utils::GetChildByName<engine::Image>("Fill", gameObject());
}

void Seekbar::Store(float v) {
    // std::clamp needs ordered bounds, and minValue may be the larger one. With minValue 10,
    // maxValue 0 and value 7.5, relativeValue is 0.25.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    value = std::clamp(v, lo, hi);
    // A range of almost no width counts as full, which avoids dividing by zero.
    relativeValue =
        std::fabs(minValue - maxValue) <= 0.001f ? 1.f : (value - minValue) / (maxValue - minValue);
}

void Seekbar::SetValue(float v) {
    Store(v);
    Apply();
}

void Seekbar::OnPointerDown(engine::PointerEventData&) {
    PlayClip("seekbar_down");
}

void Seekbar::OnPointerUp(engine::PointerEventData& eventData) {
    // The release is a last drag step, so valueChangedEvent comes before releasedEvent.
    DragStep(eventData.position);
    PlayClip("seekbar_up");
    releasedEvent.Raise(value);
}

void Seekbar::DragStep(engine::Vector2 screen) {
    float fraction = 0.f;
    if (const engine::RectTransform* bg = background.Get()) {
        const engine::Rect r = bg->rect();
        if (r.width > 0.f) fraction = (bg->ScreenToLocalPoint(screen).x - r.xMin()) / r.width;
    }
    if (inverted) fraction = 1.f - fraction;
    Store(minValue + fraction * (maxValue - minValue));
    // Storing again keeps relativeValue in step with the rounded value: in a range of 0 to 10, 3.7
    // becomes 4 and relativeValue goes from 0.37 to 0.4.
    if (wholeNumbers) Store(std::nearbyint(value));
    Apply();
    valueChangedEvent.Raise(value);
}

void Seekbar::Apply() {
    if (engine::Image* fill = Fill.Get()) fill->fillAmount = relativeValue;
    engine::RectTransform* k = knob.Get();
    const engine::RectTransform* bg = background.Get();
    if (!k || !bg) return;
    const float width = bg->rect().width;
    // For a width of 200 and relativeValue 0.25 the knob sits at 50, or at 150 when inverted.
    const float x = inverted ? width - relativeValue * width : relativeValue * width;
    k->SetAnchoredPosition({x, 0.f});
}

}  // namespace game
