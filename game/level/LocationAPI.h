#pragma once
// The level scene's registry: the two picture cameras, the play canvas, the templates of the effects
// spawned during play, the pick clips and highlight material, the level's free hint, the play screen and
// the win notification; it also converts screen points to canvas coordinates.

#include <memory>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class AnimationClip;
class Camera;
class GameObject;
class Material;
class RectTransform;
}  // namespace engine

namespace game {

class LocationAPI : public engine::Component {
public:
    /// The live registry, or null.
    static LocationAPI* Instance() { return _Instance.Get(); }

    engine::WeakRef<engine::Camera> CameraWorld;   // the first picture's camera
    engine::WeakRef<engine::Camera> CameraWorld2;  // the second picture's camera
    engine::WeakRef<engine::RectTransform>
        CanvasRect;  // the play canvas; its mode and size drive ScreenToCanvas
    engine::WeakRef<engine::GameObject> MissClickedTemplate;          // miss effect
    engine::WeakRef<engine::GameObject> HintEffectTemplate;           // hint effect
    engine::WeakRef<engine::GameObject> TutorialHintEffectTemplate;   // first tutorial pointer
    engine::WeakRef<engine::GameObject> TutorialHint2EffectTemplate;  // second tutorial pointer
    engine::WeakRef<engine::GameObject> TutorialHint3EffectTemplate;  // third tutorial pointer
    engine::WeakRef<engine::GameObject> TutorialZoomEffectTemplate;   // zoom pointer
    engine::WeakRef<engine::GameObject> FoundTemplate;                // found mark, with a FoundManager
    std::shared_ptr<engine::Material> HighlightMat;                   // highlight material
    std::shared_ptr<engine::AnimationClip> ObjectPick;                // pick clip of an item's image
    std::shared_ptr<engine::AnimationClip> ObjectShadowDisappear;     // pick clip of an item's shadow
    int LocationFreeHint = 1;  // hints this level gives for free; the play controller spends it

    /// Raised once when the last difference is found, before the win.
    engine::Event<> BeforeWinEvent;

    /// Registers itself as Instance, sets multi-touch from HogRules::UseZoom and the free hint, at creation.
    void Awake() override;
    /// When first enabled: without a player profile goes back to the start-up scene, else finds the
    /// play screen.
    void Start() override;
    /// Clears Instance when this registry goes.
    void OnDestroy() override;

    /// A screen point in canvas units from the canvas centre.
    engine::Vector2 ScreenToCanvas(engine::Vector2 screenPos) const;
    /// Raises BeforeWinEvent when anyone listens.
    void BeforeWin();
    /// The differences screen of this level, or null.
    engine::Component* GameDialog() const { return _GameDialog.Get(); }

private:
    engine::WeakRef<engine::Component> _GameDialog;
    static inline engine::WeakRef<LocationAPI> _Instance;
};

}  // namespace game
