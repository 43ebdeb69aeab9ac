/*
 * Builds one level's play screen into a scene, step by step: the level files are read and checked
 * first, then the location is built, and the objects that lean on it follow. The two cameras that
 * the location registers are each tied to one half of a single canvas, where a transparent image
 * takes the pointer and a WorldController holds the camera, the area and its two scroll bars. The
 * LevelPlay gathers the canvas, both controllers, the level scene and the registry, and is what
 * the caller gets back.
 */
#include "game/play/PlayScreen.h"

#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/storage/AssetFolder.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioPlayers.h"
#include "game/camera/MirrorFlipCamera.h"
#include "game/camera/WorldController.h"
#include "game/dialogs/PlayDialogs.h"
#include "game/level/HogScene.h"
#include "game/level/LocationAPI.h"
#include "game/level/LocationSceneFile.h"
#include "game/level/LocationSceneLoader.h"
#include "game/play/LevelPlay.h"
#include "game/ui/GameDialogs.h"

namespace game {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;

constexpr float kIndicatorThickness = 8.f;  // pixels
constexpr float kIndicatorInset = 14.f;     // pixels from the picture's edge

// One picture's screen area with its controller and its two scroll indicators.
WorldController* MakePictureArea(const char* name, GameObject* canvas, float left, engine::Camera* camera,
                                 MirrorFlipCamera* flip) {
    // The anchors cover half the canvas width from `left` and its full height, and the zero size
    // adds nothing to that. So 0 gives the left half and 0.5 the right half at any resolution.
    RectTransform* area =
        PlayScreen::MakeRect(name, canvas, {left, 0.f}, {left + 0.5f, 1.f}, {0.f, 0.f}, {0.f, 0.f});
    // Fully transparent: it only catches the pointer.
    engine::Image* graphic = PlayScreen::AddImage(area, {1.f, 1.f, 1.f, 0.f}, true);
    auto* controller = area->gameObject()->AddComponent<WorldController>();
    controller->CameraWorld = camera;
    controller->RT = area;
    controller->Graphics = graphic;
    // Null for the first picture; only the second one gets a flip camera.
    controller->flipCamera = flip;

    const engine::Color track{0.f, 0.f, 0.f, 0.35f};
    const engine::Color thumb{1.f, 1.f, 1.f, 0.8f};
    // The width stretches with the picture and the size is added to it: -4 * 14 makes the bar 56
    // pixels shorter than the picture is wide.
    RectTransform* down =
        PlayScreen::MakeRect("ScrollDown", area->gameObject(), {0.f, 0.f}, {1.f, 0.f},
                             {-4.f * kIndicatorInset, kIndicatorThickness}, {0.f, kIndicatorInset});
    // Neither the bars nor their thumbs take pointers, so a drag that begins on one still reaches
    // the picture's own image.
    PlayScreen::AddImage(down, track, false);
    // The thumb starts 0 wide, so it draws nothing until its rect, handed to the controller below,
    // is given a length.
    RectTransform* downThumb = PlayScreen::MakeRect("Thumb", down->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                                    {0.f, kIndicatorThickness}, {0.f, 0.f});
    PlayScreen::AddImage(downThumb, thumb, false);
    controller->scrollObjectDown = down->gameObject();
    controller->rtScrollDown = downThumb;

    // The upright bar is 120 pixels shorter than the picture: 56 as for the bottom bar, plus the
    // 64 of TopBarHeight.
    RectTransform* leftBar = PlayScreen::MakeRect(
        "ScrollLeft", area->gameObject(), {0.f, 0.f}, {0.f, 1.f},
        {kIndicatorThickness, -4.f * kIndicatorInset - PlayScreen::TopBarHeight}, {kIndicatorInset, 0.f});
    PlayScreen::AddImage(leftBar, track, false);
    RectTransform* leftThumb = PlayScreen::MakeRect("Thumb", leftBar->gameObject(), {0.5f, 0.5f},
                                                    {0.5f, 0.5f}, {kIndicatorThickness, 0.f}, {0.f, 0.f});
    PlayScreen::AddImage(leftThumb, thumb, false);
    controller->scrollObjectLeft = leftBar->gameObject();
    controller->rtScrollLeft = leftThumb;
    return controller;
}

}  // namespace

RectTransform* PlayScreen::MakeRect(const char* name, GameObject* parent, Vector2 anchorMin,
                                    Vector2 anchorMax, Vector2 sizeDelta, Vector2 anchoredPosition) {
    GameObject* go = GameObject::Create(name, parent);
    RectTransform* rt = RectTransform::GetOrAdd(go);
    // Where the two anchors are equal, sizeDelta is the element's size; where they lie apart, it
    // is added to the stretched span, so a negative value shrinks the element.
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetSizeDelta(sizeDelta);
    rt->SetAnchoredPosition(anchoredPosition);
    return rt;
}

engine::Image* PlayScreen::AddImage(RectTransform* rt, engine::Color color, bool hitTest) {
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = hitTest;
    return image;
}

std::string PlayScreen::LevelsFolder() {
    return engine::AssetFolder::Path() + "/levels";
}

std::string PlayScreen::CommonFolder() {
    return engine::AssetFolder::Path() + "/levels/common";
}

LevelPlay* PlayScreen::Build(engine::Scene& scene, const std::string& levelsFolder,
                             const std::string& commonFolder, const std::string& locationId) {
    // Reading comes before any change to the scene, so a level with a missing file or atlas leaves
    // the scene as it was.
    LocationSceneLoader::LevelFiles level = LocationSceneLoader::ReadLevel(levelsFolder, locationId);
    if (!level.File || !level.Atlas) {
        engine::Log::Error(level.Problem);
        return nullptr;
    }
    LocationSceneLoader::Result result;
    if (!LocationSceneLoader::Build(scene, *level.File, level.Atlas, commonFolder, &result)) return nullptr;
    // A location that builds must come with a registry naming both cameras, since the flip
    // component goes on the second camera's object.
    LocationAPI* registry = result.Registry.Get();
    engine::Camera* cam1 = registry->CameraWorld.Get();
    engine::Camera* cam2 = registry->CameraWorld2.Get();

    HogScene* hogScene = nullptr;
    // If the scene holds several, the last one found is kept; if it holds none, one is created, so
    // the location's results have an owner either way.
    for (HogScene* s : engine::FindObjectsOfType<HogScene>(true)) hogScene = s;
    if (!hogScene) hogScene = GameObject::Create("HogScene")->AddComponent<HogScene>();
    hogScene->World = result.World;
    hogScene->World2 = result.World2;
    hogScene->Pairs = result.Pairs;
    hogScene->LocalizationConfig = result.LocalizationConfig;

    // The second picture's camera can show its picture mirrored (levels with the mirror option).
    auto* flip = cam2->gameObject()->AddComponent<MirrorFlipCamera>();
    flip->camera = cam2;

    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    GameObject* canvasGO = GameObject::Create("PlayCanvas");
    RectTransform::GetOrAdd(canvasGO);
    auto* canvas = canvasGO->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 10;
    canvasGO->AddComponent<engine::GraphicRaycaster>();

    // The references are assigned after AddComponent, so anything LevelPlay runs on being added
    // cannot count on them yet.
    auto* play = GameObject::Create("LevelPlay")->AddComponent<LevelPlay>();
    play->ScreenCanvas = canvas;
    play->Controller = MakePictureArea("Picture1", canvasGO, 0.f, cam1, nullptr);
    play->Controller2 = MakePictureArea("Picture2", canvasGO, 0.5f, cam2, flip);
    play->LevelScene = hogScene;
    play->Registry = registry;
    // The dialogs every play screen shares, over the pictures; blocking them blocks the pictures too.
    const GameDialogs::Built shared = GameDialogs::Build(canvasGO);
    // The options, exit, rate, invite and consent dialogs.
    PlayDialogs::Build(shared.Layer.Get());
    // Effects, music and vibration (already there when the game came through the title).
    AudioPlayers::Create();
    return play;
}

}  // namespace game
