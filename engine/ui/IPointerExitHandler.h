#pragma once
// Implemented by components that want OnPointerExit; the event system calls it when the pointer left the
// object.

#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    /// Called when the pointer left the object.
    virtual void OnPointerExit(PointerEventData& eventData) = 0;
};

}  // namespace engine
