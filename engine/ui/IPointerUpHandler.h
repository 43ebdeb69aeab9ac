#pragma once
// Implemented by components that want OnPointerUp; the event system calls it when the pointer that went down
// over the object is released (wherever it is).

#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    /// Called when the pointer that went down over the object is released (wherever it is).
    virtual void OnPointerUp(PointerEventData& eventData) = 0;
};

}  // namespace engine
