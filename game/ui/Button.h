#pragma once
// A pressable control: sinks on press, comes back on release and clicks only when released over itself.
// Dragged off while held it comes back up; dragged back on it sinks again.

#include <string>

#include "engine/ui/IPointerEnterHandler.h"
#include "engine/ui/IPointerExitHandler.h"
#include "game/ui/Events.h"
#include "game/ui/WidgetControl.h"

namespace game {

class Button : public WidgetControl, public engine::IPointerEnterHandler, public engine::IPointerExitHandler {
public:
    std::string animDown = "button_down";
    std::string animUp = "button_up";
    Events::TriggerEvent clickedEvent;

    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
    void OnPointerEnter(engine::PointerEventData& eventData) override;
    void OnPointerExit(engine::PointerEventData& eventData) override;

    bool entered = false;
    bool exited = false;
    bool downed = false;
};

/// The floating action button: sinks on press, rises and clicks on release.
class FAB : public WidgetControl {
public:
    Events::TriggerEvent clickedEvent;
    void OnPointerDown(engine::PointerEventData& eventData) override;
    void OnPointerUp(engine::PointerEventData& eventData) override;
};

}  // namespace game
