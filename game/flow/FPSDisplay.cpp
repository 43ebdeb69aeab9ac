/*
 * Builds a text label on its own canvas in Awake, then in Update smooths the frame time, fits the
 * label to the current screen and rewrites it through Format.
 */
#include "game/flow/FPSDisplay.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

std::string FPSDisplay::Format(float deltaTime) {
    // A zero frame time gives 0 fps instead of a division by zero.
    const float fps = deltaTime > 0.f ? 1.f / deltaTime : 0.f;
    char text[48];
    std::snprintf(text, sizeof text, "%.1f ms (%.0f fps)", static_cast<double>(deltaTime * 1000.f),
                  static_cast<double>(fps));
    return text;
}

void FPSDisplay::Awake() {
    engine::RectTransform::GetOrAdd(gameObject());
    auto* canvas = gameObject()->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 32000;  // over everything, the debug panel included
    engine::GameObject* go = engine::GameObject::Create("FPS", gameObject());
    engine::RectTransform* rt = engine::RectTransform::GetOrAdd(go);
    // Anchors and pivot share the top left corner, so a zero offset keeps the label there at any
    // size.
    rt->SetAnchors({0.f, 1.f}, {0.f, 1.f});
    rt->SetPivot({0.f, 1.f});
    rt->SetAnchoredPosition({0.f, 0.f});
    auto* label = go->AddComponent<engine::Text>();
    label->alignment = engine::TextAlignment::UpperLeft;
    label->richText = false;
    label->wordWrap = false;
    label->raycastTarget = false;
    label->color = {0.f, 0.f, 0.5f, 1.f};
    _Label = label;
}

void FPSDisplay::Update() {
    // Each frame closes a tenth of the gap to the real frame time. From 0 with steady 20 ms frames
    // it reads 2 ms, then 3.8 ms.
    deltaTime += (engine::Time::UnscaledDeltaTime() - deltaTime) * 0.1f;
    engine::Text* label = _Label.Get();
    if (!label) return;
    // The line is a fiftieth of the screen height in whole pixels: 1080 gives 21.
    const int w = engine::Screen::width(), h = engine::Screen::height() / 50;
    label->rectTransform()->SetSize({static_cast<float>(w), static_cast<float>(h)});
    label->fontSize = static_cast<float>(h);
    label->SetText(Format(deltaTime));
}

}  // namespace game
