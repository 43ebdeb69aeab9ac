#pragma once
// The owner of one level's play: when the level scene is ready it lays out the two picture cameras side
// by side, initialises and couples both camera controllers, generates the level and starts play; while
// the level runs it turns picks from either picture into the one count of differences still to find,
// and when the last is found it starts the marks' win and raises WinEvent. Misses are logged and
// reported. Exactly one lives in a play scene; Instance() names it. The play screen's controller
// (GameDifferencesDialog) builds on it; the designers' preview uses it alone.

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class Canvas;
}

namespace game {

class HogGroup;
class HogScene;
class HogWorld;
class LocationAPI;
class WorldController;

class LevelPlay : public engine::Component {
public:
    engine::WeakRef<WorldController> Controller;   // the first picture's controller (left half)
    engine::WeakRef<WorldController> Controller2;  // the second picture's controller (right half)
    engine::WeakRef<HogScene> LevelScene;          // the level scene
    engine::WeakRef<LocationAPI> Registry;         // the level registry with the two cameras
    engine::WeakRef<engine::Canvas> ScreenCanvas;  // the canvas holding the picture areas
    engine::WeakRef<engine::Component> Screen;     // the play screen's controller, when the level has one
    bool MissSound = true;     // answer misses with the miss sound (a play screen answers them itself)
    bool QuitOnEscape = true;  // Esc closes the game (a play screen opens its pause screen instead)

    /// Raised once play has started (level generated, cameras placed, controllers enabled).
    engine::Event<> StartedEvent;
    /// Where the last difference was found (canvas coordinates; a screen point for a pick by id).
    engine::Vector2 LastPickPosition;
    /// Raised after every change of the count, with the differences still to find.
    engine::Event<int> RemainingChangedEvent;
    /// Raised once, when the last difference has been found (after the marks' win has started).
    engine::Event<> WinEvent;
    /// Raised on every miss in either picture, with the tap in canvas coordinates.
    engine::Event<engine::Vector2> MissedEvent;

    /// The play of the loaded level, or null.
    static LevelPlay* Instance() { return _Instance.Get(); }

    /// Becomes Instance and installs itself as the level world's play screen and remaining count.
    void Awake() override;
    /// First frame: lays out the cameras, initialises and couples the controllers, generates the level,
    /// subscribes to picks and misses and starts play.
    void Start() override;
    /// Every frame: Esc closes the game (with QuitOnEscape); a screen that changed size lays the pictures
    /// out again.
    void Update() override;

    /// Whether the pictures are stacked, the first above the second (a screen taller than wide), rather
    /// than side by side.
    bool Portrait() const { return _Portrait; }
    /// Whether a screen of this size stacks the pictures.
    static bool PortraitFor(int width, int height) { return height > width; }
    /// Raised after the pictures were laid out anew, with the new Portrait().
    engine::Event<bool> LayoutChangedEvent;
    /// Clears Instance when it is this one.
    void OnDestroy() override;

    /// A difference was found in either picture: collects it, plays its found sound and counts down; the
    /// last one starts the win.
    void ItemPickedHandler(HogGroup* hogGroup, engine::Vector2 pos);
    /// A tap hit nothing: MissedEvent, the miss sound (with MissSound) and a line in the log.
    void MissedHandler(engine::Vector2 pos);

    /// Differences still to find.
    int RemainingCount() const { return _Remaining; }
    /// Differences of the level (the level scene's total).
    int TotalItemCount() const;
    /// Whether every difference has been found.
    bool Won() const { return _Won; }

private:
    void SetupCameras();
    void ApplyLayout();
    void SetupControllers(HogWorld* world, HogWorld* world2);
    void Subscribe(HogWorld* world, HogWorld* world2);

    int _Remaining = 0;
    bool _Portrait = false;
    int _LayoutWidth = 0, _LayoutHeight = 0;  // the screen the pictures were last laid out for
    bool _Won = false;
    static inline engine::WeakRef<LevelPlay> _Instance;
};

}  // namespace game
