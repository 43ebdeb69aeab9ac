#pragma once
// What every control of the widget kit shares: its base colour, its clip player and the recolouring of
// its colouring parts.

#include <string>

#include "engine/core/Math.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"
#include "engine/ui/IPointerDownHandler.h"
#include "engine/ui/IPointerUpHandler.h"

namespace engine {
class Animation;
}

namespace game {

class WidgetControl : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler {
public:
    engine::Color color = engine::Color::White();  // base colour the parts are tinted from
    engine::WeakRef<engine::Animation> anim;       // the control's own clip player (taken at creation)

    /// Creation: takes the clip player of the object.
    void Awake() override;
    /// Before the first frame: recolours the parts.
    void Start() override { UpdateColors(); }
    /// Recolours every colouring part of this object and its descendants that belongs to this control.
    void UpdateColors();

    void OnPointerDown(engine::PointerEventData&) override {}
    void OnPointerUp(engine::PointerEventData&) override {}

protected:
    /// Plays a clip of the control's player when it has one of that name.
    void PlayClip(const std::string& name);
    /// Stops the player and shows the last pose of a clip it has.
    void ShowClipEnd(const std::string& name);
};

}  // namespace game
