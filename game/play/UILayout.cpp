/*
 * Lays out one UI element for wide or normal screens. Awake applies the settings once and
 * LateUpdate applies them again when the screen size changes. Each pass first puts back the values
 * captured on the first one, then layers the adjustments over them, so their order decides which
 * one wins.
 */
#include "game/play/UILayout.h"

#include <string>

#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/common/Globals.h"

namespace game {

void UILayout::Awake() {
    Apply();
}

void UILayout::LateUpdate() {
    if (engine::Screen::width() != _AppliedWidth || engine::Screen::height() != _AppliedHeight) Apply();
}

void UILayout::Apply() {
    _AppliedWidth = engine::Screen::width();
    _AppliedHeight = engine::Screen::height();
    // Must come before WideScreen and ScreenAspect are read below, since both have to match the
    // new size.
    Globals::UpdateScreenAspect(_AppliedWidth, _AppliedHeight);
    engine::RectTransform* rt = engine::RectTransform::GetOrAdd(gameObject());
    engine::Text* label = gameObject()->GetComponentInChildren<engine::Text>(true);
    // The settings apply to the element as built, so a later resize starts from there again.
    if (!_Captured) {
        _Captured = true;
        _BaseScale = transform().localScale();
        _BaseSize = rt->size();
        _BasePosition = rt->anchoredPosition();
        _BaseFontSize = label ? label->fontSize : 0.f;
    }
    // Without this reset the horizontal shift would add up with each resize, and a height or font
    // size meant for normal screens would stay on after a change to wide.
    transform().SetLocalScale(_BaseScale);
    rt->SetSize(_BaseSize);
    rt->SetAnchoredPosition(_BasePosition);
    if (label) label->fontSize = _BaseFontSize;

    const bool wide = Globals::WideScreen;
    _WideScreenScale = {WideScale, WideScale, 1.f};
    if (Scale) transform().SetLocalScale(wide ? _WideScreenScale : engine::Vector3{1.f, 1.f, 1.f});
    // The custom scales come after the general one and replace it; they do not multiply with it.
    if (wide && CustomWideScreenScale)
        transform().SetLocalScale({CustomWideScreenScaleValue, CustomWideScreenScaleValue, 1.f});
    if (!wide && CustomNormalScreenScale)
        transform().SetLocalScale({CustomNormalScreenScaleValue, CustomNormalScreenScaleValue, 1.f});
    // The first clip whose state name lacks "ws" is taken, and the layout ends there, so the
    // height, font size, width and shift below do not apply to that element.
    if (Animation && !wide) {
        if (auto* player = gameObject()->GetComponent<engine::Animation>()) {
            for (engine::AnimationState* state : player->States()) {
                if (state->name().find("ws") != std::string::npos) continue;
                player->SetClip(state->clip());
                return;
            }
            engine::Log::Error("Not found <ws> animation");
        }
    }
    if (!wide) {
        if (SizeY != 0.f) rt->SetSize({rt->size().x, SizeY});
        if (FontSize != 0.f && label) label->fontSize = FontSize;
    }
    if (RightLeftAlign) {
        // The view's width: the main camera's, or the canvas's (half-height × aspect) without one.
        const engine::Camera* camera = engine::Camera::main();
        const engine::RectTransform* parent = rt->parentRect();
        const float halfHeight = camera ? camera->orthographicSize : (parent ? parent->size().y * 0.5f : 0.f);
        float width = 2.f * halfHeight * Globals::ScreenAspect;
        // The element's own scale will enlarge this width again, so it is divided out. With Scale
        // on, a half-height of 5 and an aspect of 1.78 give 17.8, and 17.8 / 1.365 = 13.0, which
        // spans 17.8 once scaled.
        if (wide && _WideScreenScale.x != 0.f) width /= _WideScreenScale.x;
        rt->SetSize({width, rt->size().y});
    }
    if (!wide && NormalScreenOffsetX != 0.f) {
        const engine::Vector2 p = rt->anchoredPosition();
        rt->SetAnchoredPosition({p.x + NormalScreenOffsetX, p.y});
    }
}

}  // namespace game
