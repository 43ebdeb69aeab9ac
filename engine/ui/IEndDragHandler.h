#pragma once
// Implemented by components that want OnEndDrag; the event system calls it when the dragging pointer was
// released.

#include "engine/ui/PointerEventData.h"

namespace engine {

class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    /// Called when the dragging pointer was released.
    virtual void OnEndDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
