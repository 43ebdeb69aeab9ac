#pragma once
// Radio buttons: a tap turns one on (never off); turning one on turns the others of its group off and
// the group reports the chosen button's object.

#include "game/ui/Events.h"
#include "game/ui/WidgetControl.h"

namespace game {

class RadioButton;

class RadioButtonGroup : public engine::Component {
public:
    Events::ObjectEvent optionSelectedEvent;
    /// Reports r's object, then turns every other button of this group that is on off.
    void Apply(RadioButton* r);
};

class RadioButton : public WidgetControl {
public:
    engine::WeakRef<RadioButtonGroup> buttonGroup;
    bool value = false;
    Events::TriggerEvent clickedEvent;

    void Awake() override;
    /// Turns an off button on and reports the click; an on button ignores it.
    void OnPointerUp(engine::PointerEventData& eventData) override;

    bool Value() const { return value; }
    void SetValue(bool v);
    bool IsAnimated() const { return isAnimated; }

private:
    friend class RadioButtonGroup;
    void Animate();
    bool isAnimated = false;
};

}  // namespace game
