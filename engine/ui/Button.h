#pragma once
// A clickable UI element: raises onClick when clicked while it and the canvas groups above it are
// interactable.

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/ui/IPointerClickHandler.h"

namespace engine {

class Button : public Component, public IPointerClickHandler {
public:
    Button() = default;

    /// Off: clicks are ignored (default on).
    bool interactable = true;
    /// Raised on every click.
    Event<> onClick;

    /// Raises onClick unless it or a canvas group above is not interactable (the event system calls this).
    void OnPointerClick(PointerEventData& eventData) override;
};

}  // namespace engine
