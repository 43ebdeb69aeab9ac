#pragma once
// The level designers' preview: one level of the configured list in the window, the two pictures side
// by side on their two cameras, both camera controllers initialised and coupled, the level generated and
// tapping working end to end (found marks in both pictures, misses logged, the found marks turning green
// after the last find). Drag pans, the wheel zooms, two fingers pinch; Esc closes. It runs headless too,
// with a scripted list of pointer events, for tests and screenshots.

#include <functional>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class Scene;
class Text;
struct RunOptions;
}  // namespace engine

namespace game {

class HogGroup;
class HogScene;
class HogWorld;
class LocationAPI;
class WorldController;

class LevelPreview : public engine::Component {
public:
    static constexpr const char* SceneName = "LevelPreview";

    engine::WeakRef<WorldController> Controller;   // the first picture's controller (left half)
    engine::WeakRef<WorldController> Controller2;  // the second picture's controller (right half)
    engine::WeakRef<HogScene> LevelScene;          // the level scene
    engine::WeakRef<LocationAPI> Registry;         // the level registry with the two cameras
    engine::WeakRef<engine::Text> StatusText;      // level, differences found and zoom, at the top

    /// Opens level `levelIndex` of the configured list and runs the frame loop, generated as for a player
    /// who has completed `completed` levels (the saved profile is not changed); `inputPath`, when not
    /// empty, names a pointer script played into the input. Returns the exit code: 2 for a level index
    /// outside the list or a bad script, 1 when the level cannot load.
    /// `decorate`, when set, adds to the scene once the preview is built (the dialog gallery's dialogs).
    static int Run(long long levelIndex, const std::string& inputPath, const engine::RunOptions& options,
                   int completed = ShowEveryItem, std::function<void(engine::Scene&)> decorate = {});
    /// Completed levels the preview plays as by default: enough for every item of the picture to show.
    static constexpr int ShowEveryItem = 9;
    /// Builds the preview of a level into a scene: the location, the level scene, the event system, the
    /// two picture areas with their controllers and scroll indicators, and this component. `levelsFolder`
    /// holds <id>/<id>.level.json, `commonFolder` the shared effects. False, with the error logged, when
    /// the level cannot load.
    static bool Build(engine::Scene& scene, const std::string& levelsFolder, const std::string& commonFolder,
                      const std::string& locationId);
    /// Where this build finds the baked levels.
    static std::string LevelsFolder();
    /// Where this build finds the effects every level shares.
    static std::string CommonFolder();

    /// First frame: lays out the cameras, initialises and couples the controllers, generates the level,
    /// subscribes to picks and misses and starts play.
    void Start() override;
    /// Every frame: Esc closes the preview.
    void Update() override;

    /// A difference was found in either picture: collects it and counts down; the last one starts the win.
    void ItemPickedHandler(HogGroup* hogGroup, engine::Vector2 pos);
    /// A tap hit nothing: logged.
    void MissedHandler(engine::Vector2 pos);
    /// Either camera was placed: the zoom shown in the status line follows the first controller.
    void UpdateCameraHandler(engine::Vector3 pos, float orthographicSize);

    /// Differences still to find.
    int RemainingCount() const { return _Remaining; }

private:
    void SetupCameras();
    void SetupControllers(HogWorld* world, HogWorld* world2);
    void SetupHogScene(HogWorld* world, HogWorld* world2);
    void Subscribe(HogWorld* world, HogWorld* world2);
    void LogDifferences(HogWorld* world, HogWorld* world2) const;
    void UpdateStatus();

    int _Remaining = 0;
};

}  // namespace game
