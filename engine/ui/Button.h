#pragma once
// A clickable UI element: raises onClick when clicked while interactable.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/IPointerClickHandler.h"

namespace engine {

class Button : public Component, public IPointerClickHandler {
public:
    Button() = default;

    bool interactable = true;
    Event<> onClick;

    /// Raises onClick (the event system calls this on a click).
    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
