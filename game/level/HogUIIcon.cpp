/*
 * Shows a sprite on an icon by resizing the image's own rectangle, which keeps the sprite's
 * proportions, and forwards found and won to the animator when one is set.
 */
#include "game/level/HogUIIcon.h"

#include <algorithm>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace game {

void HogUIIcon::SetIconTexture(std::shared_ptr<engine::Sprite> newSprite) {
    engine::Image* target = image.Get();
    if (!target) return;
    const engine::RectTransform* frame = GetComponent<engine::RectTransform>();
    const engine::Vector2 box = frame ? frame->size() : engine::Vector2{0.f, 0.f};
    float sw = 0.f, sh = 0.f;
    if (newSprite) {
        sw = newSprite->rect().width;
        sh = newSprite->rect().height;
    }
    // Fitted by the longer side (by height when square); a sprite without area gets no size at all.
    const float side = sw > sh ? sw : sh;
    // The scale is frame side over sprite side, capped at MaxScale. In a 100 by 100 frame a 200 by
    // 100 sprite gets 0.5 and shows at 100 by 50; a 20 by 10 one would need 5, gets 2.5 and shows
    // at 50 by 25.
    float scale = 0.f;
    if (side > 0.f)
        scale = std::clamp((sw > sh ? box.x : box.y) / side, 0.f, MaxScale);
    else if (newSprite)
        engine::Log::Warning("Icon <" + newSprite->name() + "> has no area");
    // A null sprite collapses the image to size 0 as well, but without the warning.
    engine::RectTransform::GetOrAdd(target->gameObject())->SetSize({sw * scale, sh * scale});
    target->sprite = std::move(newSprite);
}

void HogUIIcon::OnFound() {
    if (auto* a = anim.Get()) a->Play("Fade");
}

void HogUIIcon::OnWin() {
    if (auto* a = anim.Get()) a->Play("Win");
}

}  // namespace game
