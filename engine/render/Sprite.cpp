#include "engine/render/Sprite.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Rect rect, Vector2 normalizedPivot,
                                       float pixelsPerUnit, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->_Texture = std::move(texture);
    s->_Rect = rect;
    s->_Pivot = {normalizedPivot.x * rect.width, normalizedPivot.y * rect.height};
    s->_PixelsPerUnit = pixelsPerUnit > 0.f ? pixelsPerUnit : 100.f;
    s->_Name = std::move(name);
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, Vector2 normalizedPivot,
                                       float pixelsPerUnit, std::string name) {
    Rect r;
    if (texture)
        r = Rect(0.f, 0.f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
    if (name.empty() && texture) name = texture->name();
    return Create(std::move(texture), r, normalizedPivot, pixelsPerUnit, std::move(name));
}

Rect Sprite::bounds() const {
    return {-_Pivot.x / _PixelsPerUnit, -_Pivot.y / _PixelsPerUnit, _Rect.width / _PixelsPerUnit,
            _Rect.height / _PixelsPerUnit};
}

}  // namespace engine
