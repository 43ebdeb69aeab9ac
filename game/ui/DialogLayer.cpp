/*
 * Sizes the dialog layer so that, once scaled, it covers its parent. ScaleFor picks the scale from
 * height and width limits, and Fit divides the parent's size by it.
 */
#include "game/ui/DialogLayer.h"

#include <algorithm>

#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/common/ComfortSettings.h"

namespace game {

float DialogLayer::ScaleFor(engine::Vector2 canvasSize) {
    return ScaleFor(canvasSize, ComfortSettings::Current().largerText);
}

float DialogLayer::ScaleFor(engine::Vector2 canvasSize, bool larger) {
    // An empty canvas gets scale 1, which also keeps Fit from dividing by zero.
    if (canvasSize.x <= 0.f || canvasSize.y <= 0.f) return 1.f;
    // The tighter limit wins: 1920 by 1080 gives min(1, 1.37) = 1, while 1120 by 1080 gives min(1,
    // 0.8) = 0.8.
    const float normal = std::min(canvasSize.y / ReferenceHeight, canvasSize.x / MinimumWidth);
    if (!larger) return normal;
    // Never smaller than the normal size, even where the width was already the limit.
    return std::max(
        normal, std::min(canvasSize.y / ReferenceHeight * LargerScale, canvasSize.x / LargerMinimumWidth));
}

void DialogLayer::Fit() {
    engine::RectTransform* rt = engine::RectTransform::GetOrAdd(gameObject());
    engine::RectTransform* parent = rt->parentRect();
    if (!parent) return;
    const engine::Vector2 p = parent->size();
    const float s = ScaleFor(p);
    rt->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt->SetPivot({0.5f, 0.5f});
    // At scale 2 a 2800 by 2160 parent gives 1400 by 1080 units, which the scale below brings back
    // to full size.
    rt->SetSizeDelta({p.x / s, p.y / s});
    rt->SetAnchoredPosition({0.f, 0.f});
    transform().SetLocalScale({s, s, 1.f});
}

}  // namespace game
