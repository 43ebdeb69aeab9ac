/*
 * Opens one level of the configured list outside the normal game flow and keeps a status line over
 * it. Run checks its input, sets up the profile and options in memory, registers a scene builder
 * and loads that scene, which calls Build; the frame loop starts only once Build has succeeded.
 * Build hooks the component to the play's events. When play starts, the component also follows
 * both camera controllers and logs the tap points, and from then on each event redraws the status
 * line.
 */
#include "game/scenes/LevelPreview.h"

#include <cmath>
#include <cstdio>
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
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/camera/WorldController.h"
#include "game/common/GameOptions.h"
#include "game/common/SceneName.h"
#include "game/level/HogGroup.h"
#include "game/level/HogScene.h"
#include "game/level/HogWorld.h"
#include "game/level/LocationAPI.h"
#include "game/level/LocationSceneLoader.h"
#include "game/localization/Localization.h"
#include "game/play/LevelPlay.h"
#include "game/play/PlayScreen.h"
#include "game/profile/DataBase.h"
#include "game/profile/MetagameConfig.h"
#include "game/profile/Profile.h"
#include "game/scenes/PointerScript.h"
#include "game/scenes/TapPoints.h"

namespace game {

namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Vector2;
using engine::Vector3;
using Ui = PlayScreen;

constexpr float kStatusHeight = 32.f;  // pixels of the status line at the top

// A refused command line (code 2) is one line on the console; other failures are logged as well.
int Fail(int code, const std::string& message) {
    if (code != 2) engine::Log::Error(message);
    std::fprintf(stderr, "diffgame: %s\n", message.c_str());
    return code;
}

// Rounds each coordinate to the nearest whole number, so {10.6, 3.2} gives "(11, 3)".
std::string Point(Vector2 p) {
    return "(" + std::to_string(std::lround(p.x)) + ", " + std::to_string(std::lround(p.y)) + ")";
}

}  // namespace

int LevelPreview::Run(long long levelIndex, const std::string& inputPath, const engine::RunOptions& options,
                      int completed, std::function<void(engine::Scene&)> decorate) {
    bool read = false;
    const MetagameConfig& config = DataBase::SceneData(&read);
    if (!read) return Fail(2, "The level list cannot be read <" + DataBase::SceneDataPath() + ">");
    // Signed and as wide as levelIndex, so a negative or very large index is compared as it was
    // given. The cast to size_t further down is sound only after this range check.
    const auto count = static_cast<long long>(config.Levels.size());
    if (levelIndex < 0 || levelIndex >= count)
        return Fail(2, "Level index " + std::to_string(levelIndex) + " is outside the level list (0 to " +
                           std::to_string(count - 1) + ")");
    const LevelConfig& level = config.Levels[static_cast<std::size_t>(levelIndex)];
    if (!LocationSceneLoader::IsValidLocationId(level.LocationID))
        return Fail(1, "Level id not valid <" + level.LocationID + ">");

    // The script is parsed before the profile is loaded or a scene is made, so a bad one ends the
    // run with nothing to undo. Without an input path the optional stays empty and no system is
    // installed.
    std::optional<PointerScript> script;
    if (!inputPath.empty()) {
        std::string error;
        script = PointerScript::Load(inputPath, error);
        if (!script) return Fail(2, error);
    }

    // The order matters: the loaded profile would overwrite a level count set earlier, and the
    // options must name this level before the scene is built from them.
    Profile::LoadProfile();
    Profile::Data().Level = completed;  // only for this run: the preview never saves the profile
    GameOptions::Set(static_cast<int>(levelIndex), level.Config, level.LocationID);
    engine::Log::Info("Preview of level " + std::to_string(levelIndex) + " <" + level.LocationID + ">, " +
                      std::to_string(Profile::Data().Level) + " levels completed");

    const std::string levels = PlayScreen::LevelsFolder();
    const std::string common = PlayScreen::CommonFolder();
    // The builder returns nothing, so it reports success through this flag. It is shared because
    // the registered builder keeps its own copy and may outlive this call.
    auto built = std::make_shared<bool>(false);
    engine::SceneManager::Register(
        SceneName::Preview, [built, levels, common, id = level.LocationID, decorate](engine::Scene& scene) {
            // The texts of the table, before any label is made.
            Localization::AddTo(scene);
            if (decorate) decorate(scene);
            *built = Build(scene, levels, common, id);
        });
    // The script's system goes in before the scene's event system, so each frame's events are handled
    // in that frame.
    const int scriptToken = script ? script->Install() : 0;
    // The builder has to have run by the time this returns, since the flag is read on the next
    // line.
    engine::SceneManager::LoadSceneImmediate(SceneName::Preview);
    if (!*built) {
        // Nothing will run the loop now, so the script's system is taken out again rather than
        // left behind in it.
        if (scriptToken) engine::GameLoop::RemoveSystem(scriptToken);
        return Fail(1, "Level <" + level.LocationID + "> cannot be previewed");
    }
    const int rc = engine::RunLoop(options);
    if (scriptToken) engine::GameLoop::RemoveSystem(scriptToken);
    return rc;
}

// PlayScreen::Build makes the level itself; what follows only adds to its canvas and listens to
// its events. A null play leaves before anything is added, and Run turns that into exit code 1.
bool LevelPreview::Build(engine::Scene& scene, const std::string& levelsFolder,
                         const std::string& commonFolder, const std::string& locationId) {
    LevelPlay* play = PlayScreen::Build(scene, levelsFolder, commonFolder, locationId);
    if (!play) return false;
    engine::Canvas* canvas = play->ScreenCanvas.Get();

    // The status line: a dark band across the top middle; neither it nor its text takes pointers.
    RectTransform* band = Ui::MakeRect("Status", canvas->gameObject(), {0.5f, 1.f}, {0.5f, 1.f},
                                       {460.f, kStatusHeight}, {0.f, 0.f});
    // With the pivot on its top edge and the anchor at the top middle of the canvas, the band
    // hangs down from the screen's edge instead of being centred on it.
    band->SetPivot({0.5f, 1.f});
    band->SetAnchoredPosition({0.f, 0.f});
    Ui::AddImage(band, {0.f, 0.f, 0.f, 0.55f}, false);
    // Anchored to opposite corners of the band with no extra size, so the text area follows the
    // band's size.
    RectTransform* label =
        Ui::MakeRect("Text", band->gameObject(), {0.f, 0.f}, {1.f, 1.f}, {0.f, 0.f}, {0.f, 0.f});
    auto* text = label->gameObject()->AddComponent<engine::Text>();
    text->fontSize = 22.f;
    text->richText = false;
    text->wordWrap = false;
    text->raycastTarget = false;

    auto* preview = GameObject::Create("LevelPreview")->AddComponent<LevelPreview>();
    preview->StatusText = text;
    preview->Play = play;
    // Only the play's own events are hooked here. The camera events wait for StartedHandler, which
    // reaches them through the play's controllers.
    play->StartedEvent.Add(preview, &LevelPreview::StartedHandler);
    play->RemainingChangedEvent.Add(preview, &LevelPreview::RemainingChangedHandler);
    return true;
}

// Both controllers, the level scene and the two registered cameras must be in place when the play
// raises this event, as they are used here and in LogDifferences without a check.
void LevelPreview::StartedHandler() {
    LevelPlay* play = Play.Get();
    if (!play) return;
    play->Controller->UpdateCameraEvent.Add(this, &LevelPreview::UpdateCameraHandler);
    play->Controller2->UpdateCameraEvent.Add(this, &LevelPreview::UpdateCameraHandler);
    UpdateStatus();
    LogDifferences();
}

// Called from StartedHandler once it has found the play alive, and relies on that. For each
// difference it looks for a point that can be tapped, using both worlds with their cameras, and
// logs its position in either picture.
void LevelPreview::LogDifferences() const {
    const LevelPlay* play = Play.Get();
    const HogScene* scene = play->LevelScene.Get();
    const engine::Camera* cam1 = play->Registry->CameraWorld.Get();
    const engine::Camera* cam2 = play->Registry->CameraWorld2.Get();
    const HogWorld* world = scene->World.Get();
    const HogWorld* world2 = scene->World2.Get();
    engine::Log::Info("Level <" + GameOptions::LocationSceneName() +
                      ">: " + std::to_string(play->RemainingCount()) +
                      " differences (screen pixels from the bottom-left)");
    for (const HogScene::Entry& entry : scene->UIItems()) {
        if (!entry) continue;
        // WorldIndex 0 is the first picture; other values are reported as the second.
        const std::string where = entry->WorldIndex == 0 ? "shown in picture 1" : "shown in picture 2";
        // An empty result means no tappable point was found, which is a warning and not the end of
        // the list. A point that is found may still lie outside the current view, and is then
        // marked "off screen".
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
    if (engine::Input::GetKeyDown(engine::KeyCode::H)) AskHint();
}

// Does nothing when the play or its level scene is gone, or when UseHint returns no target. Only
// the first controller is asked to zoom out; this code leaves the second one alone.
void LevelPreview::AskHint() {
    LevelPlay* play = Play.Get();
    HogScene* scene = play ? play->LevelScene.Get() : nullptr;
    if (!scene) return;
    const HogScene::HintTarget target = scene->UseHint();
    if (!target) return;
    engine::Log::Info("Hint at world " + Point(target->XY()));
    if (WorldController* controller = play->Controller.Get()) controller->ZoomOut(*target);
}

// The count passed in is not needed, because UpdateStatus reads both totals from the play again.
void LevelPreview::RemainingChangedHandler(int /*remaining*/) {
    UpdateStatus();
}

void LevelPreview::UpdateCameraHandler(engine::Vector3 /*pos*/, float /*orthographicSize*/) {
    UpdateStatus();
}

// Rebuilds the whole line from current values, so it can be called from any of the handlers in any
// order. With 10 differences and 7 remaining it shows "found 3 of 10".
void LevelPreview::UpdateStatus() {
    engine::Text* text = StatusText.Get();
    const LevelPlay* play = Play.Get();
    if (!text || !play) return;
    const int total = play->TotalItemCount();
    // The cast cuts the fraction off instead of rounding: a zoom of 0.756 shows as 75%. Without a
    // controller the line shows 100%.
    const int zoom = play->Controller ? static_cast<int>(play->Controller->Zoom() * 100.f) : 100;
    text->SetText(GameOptions::LocationSceneName() + "    found " +
                  std::to_string(total - play->RemainingCount()) + " of " + std::to_string(total) +
                  "    zoom " + std::to_string(zoom) + "%");
}

}  // namespace game
