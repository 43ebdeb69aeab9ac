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

void BuildLoaderScreen(engine::Scene& scene) {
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
    text->SetText("Spot the <color=#F8E71C>Difference</color>");
    text->fontSize = 84.f;
    titleRect->SetAnchors({0.f, 0.f}, {1.f, 1.f});
    titleRect->SetSizeDelta({0.f, 0.f});
    titleRect->SetAnchoredPosition({0.f, 0.f});
}

}  // namespace game
