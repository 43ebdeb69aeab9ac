#pragma once
// The play of a flashlight level: once the level's play has started it lays a dark overlay with a light
// (HogFlashlight) over each picture and keeps both lights on the same spot of the picture. The light
// follows the mouse; a finger drags it (one finger no longer pans; two still pinch). A tap finds a
// difference only inside the light; elsewhere it is a miss. When the level is won the dark lifts. Added
// to the play scene for levels whose settings ask for it.

#include "engine/core/Math.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class Scene;
}

namespace game {

class HogFlashlight;
class LevelPlay;
class WorldController;

class FlashlightPlay : public engine::Component {
public:
    static constexpr int SortingOrder = 99000;  // above every layer of a picture, below marks and hints

    engine::WeakRef<LevelPlay> Play;  // the level's play whose pictures are darkened

    /// Adds the flashlight to a level's play scene when the level's settings ask for it; null otherwise.
    static FlashlightPlay* AddTo(engine::Scene& scene, LevelPlay& play);

    /// Creation: waits for the level's play to start.
    void Awake() override;
    /// Every frame: the light follows the mouse when it moved, or the first finger's drag.
    void Update() override;

    /// The overlay over the first or second picture (null before play starts).
    HogFlashlight* Light(int picture) const { return (picture == 0 ? _Light : _Light2).Get(); }
    /// Points both lights at the picture spot under a screen position (nothing when it is over neither
    /// picture).
    void PointAt(engine::Vector2 screen);
    /// A tap by a pointer at a screen position: whether it falls inside the light of its picture.
    bool TapFilterHandler(engine::Vector2 pos, int pointerId);
    /// Play has started: the overlays, and the controllers' taps and drags for the light.
    void StartedHandler();
    /// The level is won: the dark lifts from both pictures, so the whole scene shows with its marks.
    void WinHandler();

private:
    int PictureAt(engine::Vector2 screen) const;
    void Follow(int picture);

    engine::WeakRef<HogFlashlight> _Light;
    engine::WeakRef<HogFlashlight> _Light2;
    engine::Vector2 _LastMouse{-1.f, -1.f};
    bool _Started = false;
};

}  // namespace game
