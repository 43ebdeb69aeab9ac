/*
 * Builds the start-up screen as a camera and a canvas, with the artwork filling the canvas and the
 * name and spinner as its children. Positions are given in the artwork's own units and handed to
 * TitleArt as placements, so the labels and spinner can be kept on the banner and pill when the
 * artwork is fitted to the screen. The loading itself is not started here.
 */
#include "game/scenes/LoaderScreen.h"

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/LoadingIndicator.h"
#include "game/flow/TitleArt.h"
#include "game/localization/LabelAutoscale.h"
#include "game/localization/LocalizeLabel.h"
#include "game/ui/UiKit.h"

namespace game {

namespace {

constexpr const char* kName = "Spot the Difference";  // until the text table fills it in
// Where the artwork (content/title/title.svg, 2400 x 1000 units, y down) has the banner and the pill.
constexpr engine::Vector2 kBannerCentre{1200.f, 146.f};
// Around its centre this covers x 690 to 1710 and y 86 to 206 of the artwork.
constexpr engine::Vector2 kBannerSize{1020.f, 120.f};
constexpr float kNameSize = 80.f;
constexpr float kShadowOffset = 5.f;
constexpr engine::Vector2 kPillCentre{1200.f, 902.f};
constexpr float kSpinnerSize = 76.f;
constexpr float kSpinnerCanvasSize = 100.f;

// Used for both the name and its shadow, so the two get the same text, size and shrinking and
// differ only in colour. The returned rect is what the caller lists in the placements.
engine::RectTransform* NameLabel(engine::GameObject* parent, const char* name, engine::Color color) {
    engine::Text* text = UiKit::Label(parent, name, kBannerSize, {0.f, 0.f}, kNameSize, color, true);
    text->SetText(kName);
    text->wordWrap = false;
    text->richText = false;
    // The name in the player's language, shrunk to the banner when it runs longer.
    text->gameObject()->AddComponent<LabelAutoscale>();
    text->gameObject()->AddComponent<LocalizeLabel>()->stringID = StringName::GameTitle;
    return text->gameObject()->GetComponent<engine::RectTransform>();
}

}  // namespace

void BuildLoaderScreen(engine::Scene& scene) {
    using namespace engine;
    GameObject* camObj = scene.CreateRoot("LoaderCamera");
    camObj->transform().SetLocalPosition({0.f, 0.f, -10.f});
    auto* cam = camObj->AddComponent<Camera>();
    cam->backgroundColor = {0.56f, 0.83f, 0.96f, 1.f};  // the artwork's sky

    GameObject* canvasObj = scene.CreateRoot("LoaderCanvas");
    RectTransform::GetOrAdd(canvasObj);
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1920.f, 1080.f};
    canvas->matchWidthOrHeight = 1.f;
    canvasObj->AddComponent<GraphicRaycaster>();
    canvasObj->AddComponent<EventSystem>();

    RectTransform* artRect = UiKit::Stretched("TitleArt", canvasObj);
    auto* artImage = artRect->gameObject()->AddComponent<Image>();
    artImage->color = cam->backgroundColor;  // until the artwork is shown
    artImage->raycastTarget = false;
    auto* art = artRect->gameObject()->AddComponent<TitleArt>();
    art->Folder = TitleArt::DefaultFolder();

    // The shadow is created first, so that the name, a later sibling, is drawn over it.
    RectTransform* shadow = NameLabel(artRect->gameObject(), "NameShadow", {0.176f, 0.165f, 0.196f, 0.75f});
    RectTransform* name = NameLabel(artRect->gameObject(), "Name", Color::White());
    LoadingIndicator* spinner = LoadingIndicator::Create(artRect->gameObject(), kSpinnerCanvasSize);
    auto* spinnerRect = spinner->gameObject()->GetComponent<RectTransform>();

    // The artwork's y runs down, so adding 5 to both coordinates puts the shadow to the lower
    // right, at (1205, 151).
    art->Placements.push_back(
        {shadow, {kBannerCentre.x + kShadowOffset, kBannerCentre.y + kShadowOffset}, kBannerSize, kNameSize});
    art->Placements.push_back({name, kBannerCentre, kBannerSize, kNameSize});
    // The spinner has no text, hence the font size of 0. It is built 100 units wide and shown at
    // 76, so the placement carries both sizes.
    art->Placements.push_back(
        {spinnerRect, kPillCentre, {kSpinnerSize, kSpinnerSize}, 0.f, kSpinnerCanvasSize});
}

}  // namespace game
