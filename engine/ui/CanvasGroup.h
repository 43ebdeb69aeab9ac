#pragma once
// Fades and blocks a whole UI subtree: its alpha multiplies into every graphic below it, and with
// blocksRaycasts off no graphic below it receives pointer events.

#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public Component {
public:
    CanvasGroup() = default;

    float alpha = 1.f;
    bool blocksRaycasts = true;
    bool interactable = true;
};

}  // namespace engine
