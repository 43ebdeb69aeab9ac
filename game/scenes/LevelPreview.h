#pragma once
// The level designers' preview: one level of the configured list on the play screen, both whole pictures
// side by side, with a status line at the top (level, differences found, zoom) and, in the log, a screen
// point of each picture that taps each difference. H asks for a hint. It runs headless too, with a
// scripted list of pointer and key events, for tests and screenshots.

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

class LevelPlay;

class LevelPreview : public engine::Component {
public:
    engine::WeakRef<LevelPlay> Play;           // the level's play on the play screen
    engine::WeakRef<engine::Text> StatusText;  // level, differences found and zoom, at the top

    /// Opens level `levelIndex` of the configured list and runs the frame loop, generated as for a player
    /// who has completed `completed` levels (the saved profile is not changed); `inputPath`, when not
    /// empty, names a pointer script played into the input. Returns the exit code: 2 for a level index
    /// outside the list or a bad script, 1 when the level cannot load.
    /// `decorate`, when set, adds to the scene before the preview is built (the dialog gallery's opener).
    static int Run(long long levelIndex, const std::string& inputPath, const engine::RunOptions& options,
                   int completed = ShowEveryItem, std::function<void(engine::Scene&)> decorate = {});
    /// Completed levels the preview plays as by default: enough for every item of the picture to show.
    static constexpr int ShowEveryItem = 9;
    /// Builds the play screen of a level into a scene (PlayScreen::Build) and adds the status line and
    /// this component. False, with the error logged, when the level cannot load.
    static bool Build(engine::Scene& scene, const std::string& levelsFolder, const std::string& commonFolder,
                      const std::string& locationId);

    /// Play has started: logs where each difference can be tapped and shows the status.
    void StartedHandler();
    /// Every frame: H asks for a hint.
    void Update() override;
    /// A hint as the play screen will give one: the effect over the next difference in both pictures and
    /// the first camera zoomed out toward it (nothing to hint: logged, the camera stays).
    void AskHint();
    /// A difference was found: the status follows.
    void RemainingChangedHandler(int remaining);
    /// Either camera was placed: the zoom shown in the status line follows the first controller.
    void UpdateCameraHandler(engine::Vector3 pos, float orthographicSize);

private:
    void LogDifferences() const;
    void UpdateStatus();
};

}  // namespace game
