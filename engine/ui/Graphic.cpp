/*
 * Supplies the defaults shared by drawn UI elements, nearly all derived from the RectTransform on
 * the same object. Awake makes sure there is one, yet the queries still cope with its absence: the
 * rectangle is then empty and no point hits.
 */
#include "engine/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Digest.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::Awake() {
    if (!GetComponent<RectTransform>()) gameObject()->AddComponent<RectTransform>();
}

RectTransform* Graphic::rectTransform() const {
    return GetComponent<RectTransform>();
}

Canvas* Graphic::canvas() const {
    // The search goes through the object, so a graphic not attached to one has no canvas.
    return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

void Graphic::AddToDigest(Digest& digest) const {
    digest.Add(this);
    digest.Add(color);
    if (const RectTransform* rt = rectTransform()) {
        Vector3 corners[4];
        // World corners reflect movement, rotation and scaling by parents too, so those changes
        // alter the digest.
        rt->GetWorldCorners(corners);
        for (const Vector3& c : corners) digest.Add(c);
    }
}

Rect Graphic::drawnLocalRect() const {
    const RectTransform* rt = rectTransform();
    return rt ? rt->rect() : Rect{};
}

Rect Graphic::ScreenBounds() const {
    if (!gameObject()) return {};
    const Rect r = drawnLocalRect();
    // The inverted infinite bounds let the first corner set all four sides. All corners are needed
    // because rotation can make any of them the extreme: a 2 by 2 square turned 45 degrees is
    // bounded by about 2.83 by 2.83.
    float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const Vector3 c : {Vector3{r.xMin(), r.yMin(), 0}, Vector3{r.xMax(), r.yMin(), 0},
                            Vector3{r.xMax(), r.yMax(), 0}, Vector3{r.xMin(), r.yMax(), 0}}) {
        const Vector3 p = transform().TransformPoint(c);
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

bool Graphic::HitTest(Vector2 screen) const {
    const RectTransform* rt = rectTransform();
    return rt && rt->ContainsScreenPoint(screen);
}

}  // namespace engine
