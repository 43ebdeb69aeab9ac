#include "game/scenes/LevelPreview.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <optional>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameLoop.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/GameOptions.h"
#include "game/camera/MirrorFlipCamera.h"
#include "game/camera/WorldController.h"
#include "game/level/HogGroup.h"
#include "game/level/HogScene.h"
#include "game/level/HogWorld.h"
#include "game/level/LocationAPI.h"
#include "game/level/LocationSceneFile.h"
#include "game/level/LocationSceneLoader.h"
#include "game/profile/DataBase.h"
#include "game/profile/MetagameConfig.h"
#include "game/profile/Profile.h"
#include "game/scenes/PointerScript.h"

#ifndef DIFFGAME_ASSETS_DIR
#define DIFFGAME_ASSETS_DIR "assets"
#endif

namespace game {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;

constexpr float kIndicatorThickness = 8.f;  // pixels
constexpr float kIndicatorInset = 14.f;     // pixels from the picture's edge
constexpr float kStatusHeight = 32.f;       // pixels of the status line at the top

int Fail(int code, const std::string& message) {
    engine::Log::Error(message);
    std::fprintf(stderr, "diffgame: %s\n", message.c_str());
    return code;
}

std::string Point(Vector2 p) {
    return "(" + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ")";
}

// A stretched UI element under `parent`.
RectTransform* MakeRect(const char* name, GameObject* parent, Vector2 anchorMin, Vector2 anchorMax,
                        Vector2 sizeDelta, Vector2 anchoredPosition) {
    GameObject* go = GameObject::Create(name, parent);
    RectTransform* rt = RectTransform::GetOrAdd(go);
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetSizeDelta(sizeDelta);
    rt->SetAnchoredPosition(anchoredPosition);
    return rt;
}

engine::Image* AddImage(RectTransform* rt, engine::Color color, bool hitTest) {
    auto* image = rt->gameObject()->AddComponent<engine::Image>();
    image->color = color;
    image->raycastTarget = hitTest;
    return image;
}

// One picture's screen area with its controller and its two scroll indicators.
WorldController* MakePictureArea(const char* name, GameObject* canvas, float left, engine::Camera* camera,
                                 MirrorFlipCamera* flip) {
    RectTransform* area = MakeRect(name, canvas, {left, 0.f}, {left + 0.5f, 1.f}, {0.f, 0.f}, {0.f, 0.f});
    // Fully transparent: it only catches the pointer.
    engine::Image* graphic = AddImage(area, {1.f, 1.f, 1.f, 0.f}, true);
    auto* controller = area->gameObject()->AddComponent<WorldController>();
    controller->CameraWorld = camera;
    controller->RT = area;
    controller->Graphics = graphic;
    controller->flipCamera = flip;

    const engine::Color track{0.f, 0.f, 0.f, 0.35f};
    const engine::Color thumb{1.f, 1.f, 1.f, 0.8f};
    RectTransform* down = MakeRect("ScrollDown", area->gameObject(), {0.f, 0.f}, {1.f, 0.f},
                                   {-4.f * kIndicatorInset, kIndicatorThickness}, {0.f, kIndicatorInset});
    AddImage(down, track, false);
    RectTransform* downThumb = MakeRect("Thumb", down->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                        {0.f, kIndicatorThickness}, {0.f, 0.f});
    AddImage(downThumb, thumb, false);
    controller->scrollObjectDown = down->gameObject();
    controller->rtScrollDown = downThumb;

    RectTransform* leftBar =
        MakeRect("ScrollLeft", area->gameObject(), {0.f, 0.f}, {0.f, 1.f},
                 {kIndicatorThickness, -4.f * kIndicatorInset - 2.f * kStatusHeight}, {kIndicatorInset, 0.f});
    AddImage(leftBar, track, false);
    RectTransform* leftThumb = MakeRect("Thumb", leftBar->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                        {kIndicatorThickness, 0.f}, {0.f, 0.f});
    AddImage(leftThumb, thumb, false);
    controller->scrollObjectLeft = leftBar->gameObject();
    controller->rtScrollLeft = leftThumb;
    return controller;
}

// A screen point of each picture that taps `key`, nearest the centre of its hit rectangle.
struct TapPoint {
    Vector2 Screen1, Screen2;
    bool Visible1 = false, Visible2 = false;
};

bool Inside(const engine::Camera& camera, Vector2 p) {
    const engine::Rect r = camera.pixelRect();
    return p.x >= r.x && p.x < r.xMax() && p.y >= r.y && p.y < r.yMax();
}

// Whether tapping the whole pixel `screen` in `world` reaches `group`.
bool Hits(const HogWorld& world, const engine::Camera& camera, const HogGroup* group, Vector2 screen) {
    const Vector2 p{std::round(screen.x), std::round(screen.y)};
    return world.GetHogGroupAtWorld(camera.ScreenToWorldPoint({p.x, p.y, 0.f}).XY()) == group;
}

std::optional<TapPoint> FindTapPoint(const HogWorld& w1, const engine::Camera& c1, const HogWorld& w2,
                                     const engine::Camera& c2, const std::string& key) {
    HogGroup* g1 = w1.GetItem(key);
    HogGroup* g2 = w2.GetItem(key);
    if (!g1 || !g2 || !g1->HasCollision()) return std::nullopt;
    const engine::Rect r = g1->WorldRect();
    const Vector2 centre = r.center();
    const int steps = 24;
    std::optional<TapPoint> best;
    float bestDistance = std::numeric_limits<float>::max();
    for (int i = 0; i < steps; ++i)
        for (int j = 0; j < steps; ++j) {
            const Vector2 p{r.x + r.width * (static_cast<float>(i) + 0.5f) / steps,
                            r.y + r.height * (static_cast<float>(j) + 0.5f) / steps};
            const float d = (p - centre).SqrMagnitude();
            if (d >= bestDistance) continue;
            const Vector2 s1 = c1.WorldToScreenPoint({p.x, p.y, 0.f}).XY();
            const Vector2 s2 = c2.WorldToScreenPoint({p.x, p.y, 0.f}).XY();
            if (!Hits(w1, c1, g1, s1) || !Hits(w2, c2, g2, s2)) continue;
            TapPoint t;
            t.Screen1 = {std::round(s1.x), std::round(s1.y)};
            t.Screen2 = {std::round(s2.x), std::round(s2.y)};
            t.Visible1 = Inside(c1, t.Screen1);
            t.Visible2 = Inside(c2, t.Screen2);
            best = t;
            bestDistance = d;
        }
    return best;
}

}  // namespace

std::string LevelPreview::LevelsFolder() {
#ifdef DIFFGAME_BUILT_LEVELS_DIR
    return DIFFGAME_BUILT_LEVELS_DIR;
#else
    return std::string(DIFFGAME_ASSETS_DIR) + "/levels";
#endif
}

std::string LevelPreview::CommonFolder() { return std::string(DIFFGAME_ASSETS_DIR) + "/levels/common"; }

int LevelPreview::Run(long long levelIndex, const std::string& inputPath, const engine::RunOptions& options,
                      int completed, std::function<void(engine::Scene&)> decorate) {
    MetagameConfig config;
    if (!config.LoadSceneData(DataBase::SceneDataPath()))
        return Fail(2, "The level list cannot be read <" + DataBase::SceneDataPath() + ">");
    const auto count = static_cast<long long>(config.Levels.size());
    if (levelIndex < 0 || levelIndex >= count)
        return Fail(2, "Level index " + std::to_string(levelIndex) + " is outside the level list (0 to " +
                           std::to_string(count - 1) + ")");
    const LevelConfig& level = config.Levels[static_cast<std::size_t>(levelIndex)];
    if (!LocationSceneLoader::IsValidLocationId(level.LocationID))
        return Fail(1, "Level id not valid <" + level.LocationID + ">");

    std::optional<PointerScript> script;
    if (!inputPath.empty()) {
        std::string error;
        script = PointerScript::Load(inputPath, error);
        if (!script) return Fail(2, error);
    }

    Profile::LoadProfile();
    Profile::Data().Level = completed;  // only for this run: the preview never saves the profile
    GameOptions::Set(static_cast<int>(levelIndex), level.Config, level.LocationID);
    engine::Log::Info("Preview of level " + std::to_string(levelIndex) + " <" + level.LocationID + ">, " +
                      std::to_string(Profile::Data().Level) + " levels completed");

    const std::string levels = LevelsFolder();
    const std::string common = CommonFolder();
    auto built = std::make_shared<bool>(false);
    engine::SceneManager::Register(SceneName,
                                   [built, levels, common, id = level.LocationID, decorate](engine::Scene& scene) {
                                       *built = Build(scene, levels, common, id);
                                       if (*built && decorate) decorate(scene);
                                   });
    // The script's system goes in before the scene's event system, so each frame's events are handled
    // in that frame.
    const int scriptToken = script ? script->Install() : 0;
    engine::SceneManager::LoadSceneImmediate(SceneName);
    if (!*built) {
        if (scriptToken) engine::GameLoop::RemoveSystem(scriptToken);
        return Fail(1, "Level <" + level.LocationID + "> cannot be previewed");
    }
    const int rc = engine::RunLoop(options);
    if (scriptToken) engine::GameLoop::RemoveSystem(scriptToken);
    return rc;
}

bool LevelPreview::Build(engine::Scene& scene, const std::string& levelsFolder,
                         const std::string& commonFolder, const std::string& locationId) {
    const std::string path = levelsFolder + "/" + locationId + "/" + locationId + ".level.json";
    std::string problem;
    std::optional<LocationSceneFile> file = LocationSceneFile::Read(path, locationId, problem);
    if (!file) {
        engine::Log::Error(problem);
        return false;
    }
    auto atlas = LocationSceneLoader::LoadAtlas(levelsFolder + "/" + locationId, *file);
    if (!atlas) {
        engine::Log::Error(path + ": Atlas.Image: cannot read " + file->AtlasImage);
        return false;
    }
    LocationSceneLoader::Result result;
    if (!LocationSceneLoader::Build(scene, *file, atlas, commonFolder, &result)) return false;
    LocationAPI* registry = result.Registry.Get();
    engine::Camera* cam1 = registry->CameraWorld.Get();
    engine::Camera* cam2 = registry->CameraWorld2.Get();

    HogScene* hogScene = nullptr;
    for (HogScene* s : engine::FindObjectsOfType<HogScene>(true)) hogScene = s;
    if (!hogScene) hogScene = GameObject::Create("HogScene")->AddComponent<HogScene>();
    hogScene->World = result.World;
    hogScene->World2 = result.World2;
    hogScene->Pairs = result.Pairs;

    // The second picture's camera can show its picture mirrored (levels with the mirror option).
    auto* flip = cam2->gameObject()->AddComponent<MirrorFlipCamera>();
    flip->camera = cam2;

    GameObject::Create("EventSystem")->AddComponent<engine::EventSystem>();
    GameObject* canvasGO = GameObject::Create("PreviewCanvas");
    RectTransform::GetOrAdd(canvasGO);
    auto* canvas = canvasGO->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 10;
    canvasGO->AddComponent<engine::GraphicRaycaster>();

    // The status line: a dark band across the top middle; neither it nor its text takes pointers.
    RectTransform* band =
        MakeRect("Status", canvasGO, {0.5f, 1.f}, {0.5f, 1.f}, {460.f, kStatusHeight}, {0.f, 0.f});
    band->SetPivot({0.5f, 1.f});
    band->SetAnchoredPosition({0.f, 0.f});
    AddImage(band, {0.f, 0.f, 0.f, 0.55f}, false);
    RectTransform* label =
        MakeRect("Text", band->gameObject(), {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f});
    auto* text = label->gameObject()->AddComponent<engine::Text>();
    text->fontSize = 22.f;
    text->richText = false;
    text->wordWrap = false;
    text->raycastTarget = false;

    auto* preview = GameObject::Create("LevelPreview")->AddComponent<LevelPreview>();
    preview->StatusText = text;
    preview->Controller = MakePictureArea("Picture1", canvasGO, 0.f, cam1, nullptr);
    preview->Controller2 = MakePictureArea("Picture2", canvasGO, 0.5f, cam2, flip);
    preview->LevelScene = hogScene;
    preview->Registry = registry;
    return true;
}

void LevelPreview::Start() {
    HogScene* hogScene = LevelScene.Get();
    LocationAPI* registry = Registry.Get();
    if (!hogScene || !registry || !Controller || !Controller2) {
        engine::Log::Error("The preview is missing its level <" + name() + ">");
        return;
    }
    HogWorld* world = hogScene->World.Get();
    HogWorld* world2 = hogScene->World2.Get();
    if (!world || !world2) {
        engine::Log::Error("The preview needs both pictures <" + name() + ">");
        return;
    }
    engine::Canvas::UpdateAllLayouts();
    SetupCameras();
    SetupControllers(world, world2);
    SetupHogScene(world, world2);
    Subscribe(world, world2);
    Controller->ZoomOut({});
    Controller->Enabled(true);
    Controller2->Enabled(true);
    LogDifferences(world, world2);
}

void LevelPreview::SetupCameras() {
    engine::Camera* cam1 = Registry->CameraWorld.Get();
    engine::Camera* cam2 = Registry->CameraWorld2.Get();
    if (!cam1 || !cam2) return;
    const engine::Rect r = cam1->rect;
    cam1->rect = {r.x, r.y, 0.5f, r.height};
    cam2->gameObject()->SetActive(true);
    cam2->SetEnabled(true);
    cam2->rect = {0.5f, r.y, 0.5f, r.height};
}

void LevelPreview::SetupControllers(HogWorld* world, HogWorld* world2) {
    Controller->UpdateCameraEvent.Add(this, &LevelPreview::UpdateCameraHandler);
    Controller2->UpdateCameraEvent.Add(this, &LevelPreview::UpdateCameraHandler);
    Controller->Initialize(world, world2);
    Controller->Sync(Controller2.Get());
    Controller2->Initialize(world2, world);
    Controller2->Sync(Controller.Get());
}

void LevelPreview::SetupHogScene(HogWorld* world, HogWorld* world2) {
    world->CameraWorld = Registry->CameraWorld;
    world2->CameraWorld = Registry->CameraWorld2;
    LevelScene->Generate();
    _Remaining = LevelScene->TotalItems();
    UpdateStatus();
}

void LevelPreview::Subscribe(HogWorld* world, HogWorld* world2) {
    world->ItemPickedByNameEvent.Add(world2, &HogWorld::PickDoubleItemByIDHandler);
    world2->ItemPickedByNameEvent.Add(world, &HogWorld::PickDoubleItemByIDHandler);
    world->ItemPickedEvent.Add(this, &LevelPreview::ItemPickedHandler);
    world2->ItemPickedEvent.Add(this, &LevelPreview::ItemPickedHandler);
    world->MissedEvent.Add(this, &LevelPreview::MissedHandler);
    world2->MissedEvent.Add(this, &LevelPreview::MissedHandler);
    Registry->BeforeWinEvent.Add(world, &HogWorld::BeforeWinHandler);
    Registry->BeforeWinEvent.Add(world2, &HogWorld::BeforeWinHandler);
}

void LevelPreview::LogDifferences(HogWorld* world, HogWorld* world2) const {
    const engine::Camera* cam1 = Registry->CameraWorld.Get();
    const engine::Camera* cam2 = Registry->CameraWorld2.Get();
    engine::Log::Info("Level <" + GameOptions::LocationSceneName() + ">: " + std::to_string(_Remaining) +
                      " differences (screen pixels from the bottom-left)");
    for (const HogScene::Entry& entry : LevelScene->UIItems()) {
        if (!entry) continue;
        const std::string where = entry->WorldIndex == 0 ? "shown in picture 1" : "shown in picture 2";
        std::optional<TapPoint> t = FindTapPoint(*world, *cam1, *world2, *cam2, entry->ID);
        if (!t) {
            engine::Log::Warning("Difference <" + entry->ID + ">, " + where +
                                 ": no point of it can be tapped");
            continue;
        }
        engine::Log::Info("Difference <" + entry->ID + ">, " + where + ": tap at " + Point(t->Screen1) +
                          (t->Visible1 ? "" : " (off screen)") + " in picture 1 or " + Point(t->Screen2) +
                          (t->Visible2 ? "" : " (off screen)") + " in picture 2");
    }
}

void LevelPreview::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) engine::Application::Quit();
}

void LevelPreview::ItemPickedHandler(HogGroup* hogGroup, engine::Vector2 /*pos*/) {
    if (!hogGroup) return;
    const std::string key = hogGroup->name();
    if (HogScene* hogScene = LevelScene.Get()) hogScene->CollectUIItem(key);
    _Remaining -= 1;
    const int total = LevelScene ? LevelScene->TotalItems() : 0;
    engine::Log::Info("Found <" + key + ">: " + std::to_string(total - _Remaining) + " of " +
                      std::to_string(total));
    UpdateStatus();
    if (_Remaining == 0) {
        engine::Log::Info("All differences found");
        if (LocationAPI* registry = Registry.Get()) registry->BeforeWin();
    }
}

void LevelPreview::MissedHandler(engine::Vector2 pos) {
    engine::Log::Info("Miss at canvas " + Point(pos));
}

void LevelPreview::UpdateCameraHandler(engine::Vector3 /*pos*/, float /*orthographicSize*/) {
    UpdateStatus();
}

void LevelPreview::UpdateStatus() {
    engine::Text* text = StatusText.Get();
    if (!text) return;
    const int total = LevelScene ? LevelScene->TotalItems() : 0;
    const int zoom = Controller ? static_cast<int>(Controller->Zoom() * 100.f) : 100;
    text->SetText(GameOptions::LocationSceneName() + "    found " + std::to_string(total - _Remaining) +
                  " of " + std::to_string(total) + "    zoom " + std::to_string(zoom) + "%");
}

}  // namespace game
