#include "engine/ui/Image.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDraw.h"

namespace engine {

void Image::SetNativeSize() {
    if (RectTransform* rt = rectTransform(); rt && sprite) rt->SetSize(sprite->rect().size());
}

Rect Image::drawnRect() const {
    const RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    if (preserveAspect && sprite && sprite->rect().width > 0.f && sprite->rect().height > 0.f &&
        r.height > 0.f) {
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
    if (type == ImageType::Filled) r.width *= std::clamp(fillAmount, 0.f, 1.f);
    return r;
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
    const Texture& tex = *sprite->texture();
    const Rect sr = sprite->rect();
    Rect src{sr.x, static_cast<float>(tex.height()) - (sr.y + sr.height), sr.width, sr.height};
    if (type == ImageType::Filled) src.width *= std::clamp(fillAmount, 0.f, 1.f);
    UiDraw::Rectangle(device, transform(), &tex, src, local, c);
}

}  // namespace engine
