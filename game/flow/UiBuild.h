#pragma once
// Small builders for the start-up and loading screens' UI elements.

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game::UiBuild {

/// A UI element under `parent` with the given anchors, size (sizeDelta) and anchored position.
inline engine::RectTransform* Rect(const char* name, engine::GameObject* parent, engine::Vector2 anchorMin,
                                   engine::Vector2 anchorMax, engine::Vector2 sizeDelta,
                                   engine::Vector2 position = {0.f, 0.f}) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    engine::RectTransform* rt = engine::RectTransform::GetOrAdd(go);
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetSizeDelta(sizeDelta);
    rt->SetAnchoredPosition(position);
    return rt;
}

/// A UI element filling its parent, inset by `inset` canvas units on every side.
inline engine::RectTransform* Fill(const char* name, engine::GameObject* parent, float inset = 0.f) {
    return Rect(name, parent, {0.f, 0.f}, {1.f, 1.f}, {-2.f * inset, -2.f * inset});
}

/// A label filling `rect`; it takes no pointers.
inline engine::Text* Label(engine::RectTransform* rect, const std::string& text, float fontSize,
                           engine::Color color,
                           engine::TextAlignment alignment = engine::TextAlignment::MiddleCenter) {
    auto* label = rect->gameObject()->AddComponent<engine::Text>();
    label->SetText(text);
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    label->raycastTarget = false;
    return label;
}

}  // namespace game::UiBuild
