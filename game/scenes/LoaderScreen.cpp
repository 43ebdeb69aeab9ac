#include "game/scenes/LoaderScreen.h"

#include <cmath>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/localization/LabelAutoscale.h"
#include "game/localization/LocalizeLabel.h"

namespace game {

namespace {

// A small landscape: sky, sun, two hills; opaque, so it draws without blending.
std::shared_ptr<engine::Texture> MakeLandscape(int w, int h) {
    auto t = std::make_shared<engine::Texture>(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float fy = static_cast<float>(y) / h, fx = static_cast<float>(x) / w;
            engine::Color c{0.45f + 0.3f * fy, 0.65f + 0.25f * fy, 0.95f, 1.f};
            const float sx = fx - 0.6f, sy = fy - 0.72f;
            if (sx * sx * 4.f + sy * sy < 0.012f) c = {1.f, 0.85f, 0.3f, 1.f};
            if (fy < 0.35f + 0.12f * std::sin(fx * 6.f)) c = {0.3f, 0.62f, 0.3f, 1.f};
            if (fy < 0.22f + 0.08f * std::cos(fx * 9.f + 1.f)) c = {0.22f, 0.5f, 0.25f, 1.f};
            t->SetPixel(x, y, c);
        }
    t->Apply();
    t->SetName("loader-landscape");
    return t;
}

}  // namespace

LocalizeLabel* BuildLoaderScreen(engine::Scene& scene) {
    using namespace engine;
    auto picture = Sprite::Create(MakeLandscape(512, 256), {0.5f, 0.5f}, 1.f, "landscape");
    GameObject* world = scene.CreateRoot("LoaderPicture");
    world->AddComponent<SpriteRenderer>(picture);
    for (int i = 0; i < 2; ++i) {
        GameObject* camObj = scene.CreateRoot(i == 0 ? "LoaderCamera" : "LoaderCamera2");
        camObj->transform().SetLocalPosition({0.f, 0.f, -10.f});
        auto* cam = camObj->AddComponent<Camera>();
        cam->orthographicSize = 128.f;
        cam->rect = {i * 0.5f, 0.f, 0.5f, 1.f};
        cam->depth = static_cast<float>(i);
        cam->mirrorX = i == 1;
        cam->backgroundColor = {0.16f, 0.2f, 0.28f, 1.f};
    }

    GameObject* canvasObj = scene.CreateRoot("LoaderCanvas");
    RectTransform::GetOrAdd(canvasObj);
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1920.f, 1080.f};
    canvasObj->AddComponent<GraphicRaycaster>();
    canvasObj->AddComponent<EventSystem>();

    GameObject* band = GameObject::Create("TitleBand", canvasObj);
    auto* bandRect = RectTransform::GetOrAdd(band);
    auto* bandImage = band->AddComponent<Image>();
    bandImage->color = {0.f, 0.f, 0.f, 0.55f};
    bandRect->SetAnchors({0.f, 1.f}, {1.f, 1.f});
    bandRect->SetPivot({0.5f, 1.f});
    bandRect->SetSizeDelta({0.f, 160.f});
    bandRect->SetAnchoredPosition({0.f, 0.f});

    GameObject* title = GameObject::Create("Title", band);
    auto* titleRect = RectTransform::GetOrAdd(title);
    auto* text = title->AddComponent<Text>();
    text->fontSize = 84.f;
    text->color = {0.973f, 0.906f, 0.11f, 1.f};
    titleRect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    titleRect->SetSizeDelta({-80.f, -24.f});
    titleRect->SetAnchoredPosition({0.f, 0.f});
    title->AddComponent<LabelAutoscale>();
    title->AddComponent<LocalizeLabel>()->stringID = StringName::GameTitle;

    // The level about to open, at the foot of the screen; the game flow fills in its number.
    GameObject* foot = GameObject::Create("CaptionBand", canvasObj);
    auto* footRect = RectTransform::GetOrAdd(foot);
    foot->AddComponent<Image>()->color = {0.f, 0.f, 0.f, 0.55f};
    footRect->SetAnchors({0.f, 0.f}, {1.f, 0.f});
    footRect->SetPivot({0.5f, 0.f});
    footRect->SetSizeDelta({0.f, 110.f});
    footRect->SetAnchoredPosition({0.f, 0.f});
    GameObject* caption = GameObject::Create("NextLevel", foot);
    auto* captionRect = RectTransform::GetOrAdd(caption);
    auto* captionText = caption->AddComponent<Text>();
    captionText->fontSize = 56.f;
    captionText->wordWrap = false;
    captionRect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    captionRect->SetSizeDelta({-80.f, -20.f});
    captionRect->SetAnchoredPosition({0.f, 0.f});
    caption->AddComponent<LabelAutoscale>();
    auto* label = caption->AddComponent<LocalizeLabel>();
    label->Set(StringName::Level, {"1"});
    return label;
}

}  // namespace game
