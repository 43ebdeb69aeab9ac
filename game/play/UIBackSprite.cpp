/*
 * Enlarges a world sprite evenly on both axes when the screen is proportionally wider than the
 * sprite.
 */
#include "game/play/UIBackSprite.h"

#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace game {

void UIBackSprite::Setup() {
    engine::SpriteRenderer* renderer = SpriteRenderer.Get();
    if (!renderer || !renderer->sprite) return;
    engine::Transform& t = renderer->transform();
    // The built scale is kept from the first call, so repeated calls start from it and do not
    // multiply the factor again.
    if (!_Captured) {
        _Captured = true;
        _BaseX = t.localScale().x;
        _BaseY = t.localScale().y;
    }
    const engine::Rect b = renderer->sprite->bounds();
    const int w = engine::Screen::width(), h = engine::Screen::height();
    if (b.width <= 0.f || b.height <= 0.f || w <= 0 || h <= 0) return;
    const float a = b.width / b.height;
    const float s = static_cast<float>(w) / static_cast<float>(h);
    // A sprite of aspect 1.5 on a screen of aspect 2 grows by 1.33; on a narrower screen the
    // factor stays 1.
    const float k = s > a ? s / a : 1.f;
    t.SetLocalScale({_BaseX * k, _BaseY * k, 1.f});
}

}  // namespace game
