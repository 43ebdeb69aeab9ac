#pragma once
// Implemented by components that want OnBeginDrag; the event system calls it when the pointer pressed on the
// object moved past the drag threshold.

#include "engine/ui/PointerEventData.h"

namespace engine {

class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    /// Called when the pointer pressed on the object moved past the drag threshold.
    virtual void OnBeginDrag(PointerEventData& eventData) = 0;
};

}  // namespace engine
