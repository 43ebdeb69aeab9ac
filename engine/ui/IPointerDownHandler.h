#pragma once
// Implemented by components that want OnPointerDown; the event system calls it when the pointer went down
// over the object.

#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    /// Called when the pointer went down over the object.
    virtual void OnPointerDown(PointerEventData& eventData) = 0;
};

}  // namespace engine
