#pragma once
// Implemented by components that want OnDrag; the event system calls it when the dragging pointer moved.

#include "engine/ui/PointerEventData.h"

namespace engine {

class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    /// Called when the dragging pointer moved.
    virtual void OnDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
