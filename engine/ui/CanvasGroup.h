#pragma once
// Fades and blocks a whole UI subtree: its alpha multiplies into every graphic below it, and with
// blocksRaycasts off no graphic below it receives pointer events.

#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    CanvasGroup() = default;

    /// Opacity of the subtree (default 1).
    float alpha = 1.f;
    /// Off: nothing in the subtree receives pointer events (default on).
    bool blocksRaycasts = true;
    /// Whether controls in the subtree accept input (default on; read by controls).
    bool interactable = true;
};

}  // namespace engine
