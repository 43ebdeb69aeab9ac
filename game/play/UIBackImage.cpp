/*
 * Fits a background image over the whole view without distorting it. Start and outside callers
 * hand a sprite to Setup, which tints and shows the picture and then calls Fit; LateUpdate calls
 * Fit again when the screen size differs from the one last applied.
 */
#include "game/play/UIBackImage.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/Sprite.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/Globals.h"

namespace game {

void UIBackImage::Start() {
    engine::Image* picture = Picture.Get();
    if (picture && picture->sprite) Setup(picture->sprite);
}

void UIBackImage::LateUpdate() {
    if (engine::Screen::width() != _AppliedWidth || engine::Screen::height() != _AppliedHeight) Fit();
}

void UIBackImage::Setup(std::shared_ptr<engine::Sprite> sprite) {
    engine::Image* picture = Picture.Get();
    if (!picture) return;
    // The tint is set before the sprite is tested, so it changes even when the object is then
    // hidden.
    if (!DoNotUseBackColor) picture->color = Globals::BackColor;
    if (!sprite) {
        gameObject()->SetActive(false);
        return;
    }
    gameObject()->SetActive(true);
    picture->sprite = std::move(sprite);
    Fit();
}

void UIBackImage::Fit() {
    // Recorded ahead of the early returns, so a picture that cannot be fitted yet is not tried
    // again every frame; Setup fits it once a sprite arrives.
    _AppliedWidth = engine::Screen::width();
    _AppliedHeight = engine::Screen::height();
    engine::Image* picture = Picture.Get();
    if (!picture || !picture->sprite || _AppliedWidth <= 0 || _AppliedHeight <= 0) return;
    engine::RectTransform* rt = engine::RectTransform::GetOrAdd(picture->gameObject());
    const engine::Rect r = picture->sprite->rect();
    if (r.width <= 0.f || r.height <= 0.f) return;
    rt->SetSize({r.width, r.height});
    rt->SetAnchoredPosition({0.f, 0.f});
    const float a = r.width / r.height;
    const engine::Camera* camera = Camera.Get() ? Camera.Get() : engine::Camera::main();
    // Without a camera the view is the picture's parent (the canvas).
    const engine::RectTransform* parent = rt->parentRect();
    // An orthographic camera's size is half its view height, hence the doubling.
    const float h = camera ? 2.f * camera->orthographicSize : (parent ? parent->size().y : r.height);
    const float s = static_cast<float>(_AppliedWidth) / static_cast<float>(_AppliedHeight);
    // For a sprite of aspect 2 and h = 10, a square screen gives 20 x 10, spilling over the sides,
    // and a screen of aspect 2.5 gives 25 x 12.5, spilling over top and bottom.
    if (s < a)
        rt->SetSize({a * h, h});
    else
        rt->SetSize({s * h, s / a * h});
}

}  // namespace game
