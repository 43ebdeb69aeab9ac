/*
 * Recolours the graphic on its own object when asked; without a graphic nothing happens.
 */
#include "game/ui/DynamicColor.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/ui/WidgetColor.h"

namespace game {

void DynamicColor::UpdateColor(engine::Color c) {
    auto* graphic = gameObject()->GetComponent<engine::Graphic>();
    if (!graphic) return;
    engine::Color tint = WidgetColor::Tint(c, sFactor, vFactor);
    // The base colour's alpha is dropped either way.
    tint.a = keepAlpha ? graphic->color.a : 1.f;
    graphic->color = tint;
}

}  // namespace game
