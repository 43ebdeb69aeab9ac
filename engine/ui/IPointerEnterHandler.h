#pragma once
// Implemented by components that want OnPointerEnter; the event system calls it when the pointer moved onto
// the object.

#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    /// Called when the pointer moved onto the object.
    virtual void OnPointerEnter(PointerEventData& eventData) = 0;
};

}  // namespace engine
