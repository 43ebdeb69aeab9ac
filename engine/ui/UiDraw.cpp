/*
 * Turns a rectangle in an element's local space into a draw call in y-down screen pixels. An
 * upright rectangle, mirrored or not, goes out as one quad cropped to the screen; any other
 * becomes two textured triangles. Plain-colour fills share one small white texture made on first
 * use.
 */
#include "engine/ui/UiDraw.h"

#include <cmath>
#include <memory>

#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/scene/Transform.h"

namespace engine {

const Texture& UiDraw::White() {
    static const std::shared_ptr<Texture> white = [] {
        auto t = std::make_shared<Texture>(4, 4, Color::White());
        t->SetName("white");
        return t;
    }();
    return *white;
}

void UiDraw::Rectangle(RenderDevice& device, const Transform& transform, const Texture* texture, Rect src,
                       Rect local, Color color) {
    if (color.a <= 0.f || local.width <= 0.f || local.height <= 0.f) return;
    if (!texture) {
        texture = &White();
        // The inner 2x2 texels of the 4x4 texture, so filtering at the edge of the source still
        // meets white.
        src = {1.f, 1.f, 2.f, 2.f};
    }
    const float H = static_cast<float>(Screen::height());
    const Vector3 bl = transform.TransformPoint({local.xMin(), local.yMin(), 0});
    const Vector3 tl = transform.TransformPoint({local.xMin(), local.yMax(), 0});
    const Vector3 tr = transform.TransformPoint({local.xMax(), local.yMax(), 0});
    const Vector3 br = transform.TransformPoint({local.xMax(), local.yMin(), 0});
    // Left edge vertical and bottom edge level within a thousandth: a half turn still passes, with
    // both flips set, while a quarter turn takes the triangle path.
    if (std::fabs(bl.x - tl.x) < 1e-3f && std::fabs(bl.y - br.y) < 1e-3f) {
        const float x0 = std::min(bl.x, tr.x), x1 = std::max(bl.x, tr.x);
        // y points up before this, so it is taken from the height: with H 720, corners at 100 and
        // 150 give 570 to 620.
        const float y0 = std::min(H - bl.y, H - tr.y), y1 = std::max(H - bl.y, H - tr.y);
        Rect dst{x0, y0, x1 - x0, y1 - y0};
        const bool fx = bl.x > tr.x, fy = bl.y > tr.y;
        if (CropToView(dst, src, fx, fy, {0.f, 0.f, static_cast<float>(Screen::width()), H}))
            device.DrawQuad(texture, src, dst, fx, fy, color, BlendMode::Alpha);
        return;
    }
    const float tw = static_cast<float>(texture->width()), th = static_cast<float>(texture->height());
    const float u0 = src.xMin() / tw, u1 = src.xMax() / tw, v0 = src.yMax() / th, v1 = src.yMin() / th;
    std::vector<DeviceVertex> v = {{bl.x, H - bl.y, color, u0, v0},
                                   {br.x, H - br.y, color, u1, v0},
                                   {tr.x, H - tr.y, color, u1, v1},
                                   {tl.x, H - tl.y, color, u0, v1}};
    device.DrawTriangles(texture, v, {0, 1, 2, 0, 2, 3}, BlendMode::Alpha);
}

}  // namespace engine
