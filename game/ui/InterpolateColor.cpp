/*
 * Mixes colorA and colorB channel by channel and writes the result to the graphic, keeping the
 * graphic's own alpha. UpdateColor replaces colorB and goes through Update at once; otherwise
 * Update works only when ratio differs from lastRatio.
 */
#include "game/ui/InterpolateColor.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/ui/WidgetColor.h"

namespace game {

void InterpolateColor::UpdateColor(engine::Color c) {
    graphic = gameObject()->GetComponent<engine::Graphic>();
    colorB = WidgetColor::Tint(c, sFactor, vFactor);
    // Outside the 0 to 1 range, so the early return in Update does not swallow a colour change at
    // an unchanged ratio.
    lastRatio = -1.f;
    Update();
}

void InterpolateColor::Update() {
    if (ratio == lastRatio) return;
    if (!graphic) graphic = gameObject()->GetComponent<engine::Graphic>();
    engine::Graphic* g = graphic.Get();
    if (!g) return;
    // Stored only once a graphic is found, so a missing one is looked up again on the next Update.
    lastRatio = ratio;
    const float k = std::clamp(ratio, 0.f, 1.f);
    // With colorA.r 1, colorB.r 0.5 and k 0.5, red becomes 0.75.
    newColor = {colorA.r + (colorB.r - colorA.r) * k, colorA.g + (colorB.g - colorA.g) * k,
                colorA.b + (colorB.b - colorA.b) * k, g->color.a};
    g->color = newColor;
}

}  // namespace game
