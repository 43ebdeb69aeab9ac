/*
 * Builds sprites over a shared texture, measures them in local units, and finds the largest fully
 * opaque block inside their rectangle. Rectangle and pivot are kept in texture pixels, and
 * bounds() divides them by the pixels per unit. The opaque block is searched for on demand and
 * cached against the texture's address and version, so the const query writes to mutable fields.
 */
#include "engine/render/Sprite.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 normalizedPivot,
                                       float pixelsPerUnit, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->_Texture = std::move(texture);
    s->_Rect = rect;
    // The fraction becomes pixels here: 0.5 of a 64 pixel width is stored as 32.
    s->_Pivot = {normalizedPivot.x * rect.width, normalizedPivot.y * rect.height};
    // bounds() divides by this value, so zero, negative and NaN inputs fall back to 100.
    s->_PixelsPerUnit = pixelsPerUnit > 0.f ? pixelsPerUnit : 100.f;
    s->_Name = std::move(name);
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vector2 normalizedPivot,
                                       float pixelsPerUnit, std::string name) {
    Rect r;
    if (texture)
        r = Rect(0.f, 0.f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    // The name has to be read before the texture is moved from on the next line.
    if (name.empty() && texture) name = texture->name();
    return Create(std::move(texture), r, normalizedPivot, pixelsPerUnit, std::move(name));
}

Rect Sprite::bounds() const {
    // A 64x32 sprite with a central pivot at 100 pixels per unit gives (-0.32, -0.16, 0.64, 0.32).
    return {-_Pivot.x / _PixelsPerUnit, -_Pivot.y / _PixelsPerUnit, _Rect.width / _PixelsPerUnit,
            _Rect.height / _PixelsPerUnit};
}

}  // namespace engine

namespace engine {

Rect Sprite::solidRect() const {
    const Texture* tex = _Texture.get();
    if (!tex) return {};
    // An empty result is cached too, so a sprite without opaque texels is not searched again until
    // the version changes.
    if (_SolidOf == tex && _SolidVersion == tex->version()) return _Solid;
    _SolidOf = tex;
    _SolidVersion = tex->version();
    _Solid = {};
    const int tw = tex->width(), th = tex->height();
    // Rounding inwards leaves out partly covered texels: a span of 0.5 to 4.5 keeps texels 1 to 3.
    // The upper edge is clamped to no less than the lower, so the width cannot go negative.
    const int x0 = std::clamp(static_cast<int>(std::ceil(_Rect.xMin())), 0, tw);
    const int x1 = std::clamp(static_cast<int>(std::floor(_Rect.xMax())), x0, tw);
    const int y0 = std::clamp(static_cast<int>(std::ceil(_Rect.yMin())), 0, th);
    const int y1 = std::clamp(static_cast<int>(std::floor(_Rect.yMax())), y0, th);
    if (x1 <= x0 || y1 <= y0) return _Solid;
    if (tex->isOpaque()) return _Solid = Rect(x0, y0, x1 - x0, y1 - y0);
    // The largest rectangle under the histogram of opaque texels stacked up to each row (top-down), found
    // with a stack of rising bars: one pass over the texels.
    const int cols = x1 - x0;
    std::vector<int> height(static_cast<std::size_t>(cols) + 1, 0);  // the last bar (0) empties the stack
    std::vector<int> stack;
    stack.reserve(static_cast<std::size_t>(cols) + 1);
    long bestArea = 0;
    const auto& px = tex->pixels();
    // Pixel rows are stored top-down while the rectangle counts from the bottom: with th 10, y0 2
    // and y1 5, rows 5 to 7 are read.
    for (int ty = th - y1; ty < th - y0; ++ty) {
        const std::uint8_t* row = px.data() + static_cast<std::size_t>(ty) * tw * 4;
        for (int c = 0; c < cols; ++c)
            height[static_cast<std::size_t>(c)] =
                row[(x0 + c) * 4 + 3] == 255 ? height[static_cast<std::size_t>(c)] + 1 : 0;
        // The closing zero bar's index is still on the stack from the row before.
        stack.clear();
        for (int c = 0; c <= cols; ++c) {
            const int hc = height[static_cast<std::size_t>(c)];
            // A bar is measured once a bar no taller arrives at c: it reaches right to c - 1 and
            // left to just after the bar below it on the stack. Heights 2, 1, 2 give areas 2, 2
            // and then 3 for the low bar across all columns. Of equal neighbours, the last one
            // measures the full width.
            while (!stack.empty() && height[static_cast<std::size_t>(stack.back())] >= hc) {
                const int bar = height[static_cast<std::size_t>(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                const long area = static_cast<long>(bar) * (c - left);
                if (area > bestArea) {
                    bestArea = area;
                    // Rows ty - bar + 1 .. ty from the top are texture rows th - 1 - ty .. from the bottom.
                    _Solid = Rect(static_cast<float>(x0 + left), static_cast<float>(th - 1 - ty),
                                  static_cast<float>(c - left), static_cast<float>(bar));
                }
            }
            stack.push_back(c);
        }
    }
    return _Solid;
}

}  // namespace engine
