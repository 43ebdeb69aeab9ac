#pragma once
// Implemented by components that want OnPointerClick; the event system calls it when the pointer went down
// and up over the object without starting a drag.

#include "engine/ui/PointerEventData.h"

namespace engine {

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    /// Called when the pointer went down and up over the object without starting a drag.
    virtual void OnPointerClick(PointerEventData& eventData) = 0;
};

}  // namespace engine
