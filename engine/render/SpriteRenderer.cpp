/*
 * Finds a sprite's world rectangle by sending the four corners of its local bounds through the
 * transform and keeping the extremes.
 */
#include "engine/render/SpriteRenderer.h"

#include <algorithm>

#include "engine/scene/GameObject.h"

namespace engine {

Rect SpriteRenderer::worldBounds() const {
    if (!sprite || !gameObject()) return {};
    const Rect b = sprite->bounds();
    const Vector3 c[4] = {
        {b.xMin(), b.yMin(), 0}, {b.xMax(), b.yMin(), 0}, {b.xMin(), b.yMax(), 0}, {b.xMax(), b.yMax(), 0}};
    // Starts inside out, so the first corner replaces all four edges.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const auto& p : c) {
        const Vector3 w = transform().TransformPoint(p);
        x0 = std::min(x0, w.x);
        y0 = std::min(y0, w.y);
        x1 = std::max(x1, w.x);
        y1 = std::max(y1, w.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace engine
