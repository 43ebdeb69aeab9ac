#pragma once
// An on/off control that animates into its state: the check box and the switch (they differ only in
// their clips). A tap flips it and reports the new value; writing Value reports nothing.

#include <string>

#include "game/ui/Events.h"
#include "game/ui/WidgetControl.h"

namespace game {

class ToggleControl : public WidgetControl {
public:
    bool value = false;
    Events::BoolEvent valueChangedEvent;

    /// Creation: takes the clip player; an on control animates into its state.
    void Awake() override;
    /// Flips the value, animates and reports it.
    void OnPointerUp(engine::PointerEventData& eventData) override;

    bool Value() const { return value; }
    /// Stores and animates a different value; no notification.
    void SetValue(bool v);
    /// Stores the value and shows its state at once, without animation and without notification.
    void SetValueNow(bool v);
    /// Whether the current state's clip has been started.
    bool IsAnimated() const { return isAnimated; }

protected:
    ToggleControl(std::string onClip, std::string offClip)
        : _OnClip(std::move(onClip)), _OffClip(std::move(offClip)) {}
    void Animate();
    bool isAnimated = false;

private:
    std::string _OnClip;
    std::string _OffClip;
};

class Checkbox : public ToggleControl {
public:
    Checkbox() : ToggleControl("checkbox_on", "checkbox_off") {}
};

class Switch : public ToggleControl {
public:
    Switch() : ToggleControl("switch_on", "switch_off") {}
};

}  // namespace game
