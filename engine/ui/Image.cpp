/*
 * Turns an image's settings into textured rectangles. Draw asks drawnRect for the covered area,
 * then emits a plain rectangle, one stretched sprite or the cells of a nine-slice. Sprite
 * rectangles count y from the texture's bottom while the source rectangles handed to UiDraw count
 * from its top, so both textured paths flip y.
 */
#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/core/Digest.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDraw.h"

namespace engine {

void Image::SetNativeSize() {
    // One sprite pixel becomes one canvas unit here, whatever pixelsPerUnit says; SetSize copes
    // with stretched anchors.
    if (RectTransform* rt = rectTransform(); rt && sprite) rt->SetSize(sprite->rect().size());
}

Rect Image::drawnRect() const {
    const RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    if (preserveAspect && sprite && sprite->rect().width > 0.f && sprite->rect().height > 0.f &&
        r.height > 0.f) {
        // Compares aspects to find the limiting side. A 200x100 sprite in a 100x100 rectangle has
        // sa 2 against ra 1, so it keeps width 100, gets height 50 and moves up by 25 to stay
        // centred.
        const float sa = sprite->rect().width / sprite->rect().height;
        const float ra = r.width / r.height;
        if (sa > ra) {
            const float h = r.width / sa;
            r = {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
        } else {
            const float w = r.height * sa;
            r = {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
        }
    }
    // Filling comes after the aspect fit, so the fraction applies to the fitted sprite and not to
    // the whole rectangle.
    if (type == ImageType::Filled) r.width *= std::clamp(fillAmount, 0.f, 1.f);
    return r;
}

bool Image::HitTest(Vector2 screen) const {
    if (!elliptic) return Graphic::HitTest(screen);
    const RectTransform* rt = rectTransform();
    if (!rt) return false;
    const Rect r = rt->rect();
    if (r.width <= 0.f || r.height <= 0.f) return false;
    const Vector2 p = rt->ScreenToLocalPoint(screen);
    // Scales the ellipse to a unit circle around the centre: a corner gives 1 + 1 = 2 and misses.
    const float x = (p.x - r.center().x) / (r.width * 0.5f), y = (p.y - r.center().y) / (r.height * 0.5f);
    return x * x + y * y <= 1.f;
}

void Image::AddToDigest(Digest& digest) const {
    Graphic::AddToDigest(digest);
    digest.Add(sprite.get());
    if (sprite && sprite->texture()) digest.Add(sprite->texture()->version());
    if (sprite) {
        const Vector4 b = sprite->border();
        digest.Add(b.x), digest.Add(b.y), digest.Add(b.z), digest.Add(b.w);
    }
    digest.Add(type), digest.Add(fillAmount), digest.Add(preserveAspect);
}

void Image::Draw(RenderDevice& device, float alpha) {
    if (!gameObject() || !rectTransform()) return;
    const Rect local = drawnRect();
    Color c = color;
    c.a *= alpha;
    if (!sprite || !sprite->texture()) {
        UiDraw::Rectangle(device, transform(), nullptr, {}, local, c);
        return;
    }
    if (type == ImageType::Sliced && sprite->border() != Vector4{}) {
        DrawSliced(device, local, c);
        return;
    }
    const Texture& tex = *sprite->texture();
    const Rect sr = sprite->rect();
    Rect src{sr.x, static_cast<float>(tex.height()) - (sr.y + sr.height), sr.width, sr.height};
    // Cuts the source by the same fraction as drawnRect cut the target, so the sprite is cropped
    // instead of squeezed.
    if (type == ImageType::Filled) src.width *= std::clamp(fillAmount, 0.f, 1.f);
    UiDraw::Rectangle(device, transform(), &tex, src, local, c);
}

void Image::DrawSliced(RenderDevice& device, const Rect& local, Color c) {
    const Texture& tex = *sprite->texture();
    const Rect sr = sprite->rect();
    const Vector4 b = sprite->border();
    const float unit = 100.f / sprite->pixelsPerUnit();  // canvas units per texel
    // Borders wider than the rectangle shrink together so the corners still meet.
    float fx = 1.f, fy = 1.f;
    // Borders of 30 and 30 units in a width of 40 get fx = 40/60, so each covers 20 and the middle
    // column vanishes.
    if ((b.x + b.z) * unit > local.width && b.x + b.z > 0.f) fx = local.width / ((b.x + b.z) * unit);
    if ((b.y + b.w) * unit > local.height && b.y + b.w > 0.f) fy = local.height / ((b.y + b.w) * unit);
    const float lx[4] = {local.xMin(), local.xMin() + b.x * unit * fx, local.xMax() - b.z * unit * fx,
                         local.xMax()};
    const float ly[4] = {local.yMin(), local.yMin() + b.y * unit * fy, local.yMax() - b.w * unit * fy,
                         local.yMax()};
    // Texel columns left to right; rows in the device's y-down order, so row 0 is the sprite's top.
    const float top = static_cast<float>(tex.height()) - (sr.y + sr.height);
    const float sx[4] = {sr.x, sr.x + b.x, sr.xMax() - b.z, sr.xMax()};
    // Pairs with ly, which rises from the bottom. With a 64-texel-high sprite filling its texture,
    // b.y 8 and b.w 4, this holds 64, 56, 4, 0, so row 0 reads 8 texels from 56.
    const float sy[4] = {top + sr.height, top + sr.height - b.y, top + b.w, top};  // bottom edge first
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const Rect dst{lx[col], ly[row], lx[col + 1] - lx[col], ly[row + 1] - ly[row]};
            const Rect src{sx[col], sy[row + 1], sx[col + 1] - sx[col], sy[row] - sy[row + 1]};
            // Drops cells that a zero border or shrunken middle leaves empty.
            if (dst.width <= 0.f || dst.height <= 0.f || src.width <= 0.f || src.height <= 0.f) continue;
            UiDraw::Rectangle(device, transform(), &tex, src, dst, c);
        }
}

}  // namespace engine
