/*
 * Converts the pointer's position across the bar into a mask fill while dragging, and into a star
 * value on release. SetValue rounds and stores that value, then Animate starts Snap, a coroutine
 * that eases the fill towards value / 5.
 */
#include "game/ui/RatingBar.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/Animation.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/WidgetUtils.h"

namespace game {

void RatingBar::FetchReferences() {
    if (!rect) rect = gameObject()->GetComponent<engine::RectTransform>();
    if (!anim) anim = gameObject()->GetComponent<engine::Animation>();
    if (!mask) mask = Utils::GetChildByName<engine::Image>("Mask", gameObject());
}

void RatingBar::Start() {
    UpdateColors();
    if (value != 0.f) Animate();
}

float RatingBar::Fraction(engine::Vector2 screen) const {
    const engine::RectTransform* rt = rect.Get();
    if (!rt) return 0.f;
    const engine::Rect r = rt->rect();
    // Written as a negation so that a NaN width is refused as well as zero, before the division
    // below.
    if (!(r.width > 0.f)) return 0.f;
    return (rt->ScreenToLocalPoint(screen).x - r.xMin()) / r.width;
}

void RatingBar::OnDrag(engine::PointerEventData& eventData) {
    Apply(Fraction(eventData.position));
}

void RatingBar::OnPointerDown(engine::PointerEventData&) {
    isAnimated = false;
}

void RatingBar::OnPointerUp(engine::PointerEventData& eventData) {
    // A release at 0.46 of the width gives 2.3 stars, which SetValue stores as 2.5. The clamp
    // belongs here because SetValue does not limit its argument.
    SetValue(std::clamp(Fraction(eventData.position), 0.f, 1.f) * 5.f);
    valueChangedEvent.Raise(value);
}

void RatingBar::SetValue(float v) {
    // 2.25 doubles to 4.5, rounds to 4 and is stored as 2; 2.75 doubles to 5.5, rounds to 6 and is
    // stored as 3.
    value = std::nearbyint(2.f * v) / 2.f;  // the default rounding mode sends halves to even
    isAnimated = false;
    Animate();
}

void RatingBar::Apply(float fillAmount) {
    if (engine::Image* m = mask.Get()) m->fillAmount = std::clamp(fillAmount, 0.f, 1.f);
}

void RatingBar::Animate() {
    // Ends an earlier slide first, so two coroutines never pull the fill towards different values.
    StopAllCoroutines();
    if (isAnimated) return;
    isAnimated = true;
    if (gameObject()->activeInHierarchy()) StartCoroutine(Snap());
}

engine::Coroutine RatingBar::Snap() {
    while (engine::Image* m = mask.Get()) {
        const float target = value / 5.f;
        if (std::fabs(m->fillAmount - target) <= 0.001f) break;
        // Covers a share of the remaining distance: a 0.02 s frame moves 30% of it, so 0 towards
        // 0.5 goes to 0.15. The clamp keeps frames longer than 1/15 s from overshooting.
        m->fillAmount += (target - m->fillAmount) * std::clamp(engine::Time::DeltaTime() * 15.f, 0.f, 1.f);
        co_await engine::WaitFrame();
    }
}

}  // namespace game
