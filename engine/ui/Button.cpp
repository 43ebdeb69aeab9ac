/*
 * Turns a pointer click into onClick after checking the button and its ancestors.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    if (!interactable || !isActiveAndEnabled()) return;
    // Starts at the button's own object; disabled groups do not block.
    for (GameObject* g = gameObject(); g; g = g->parent())
        if (auto* group = g->GetComponent<CanvasGroup>(); group && group->enabled() && !group->interactable)
            return;
    onClick.Raise();
}

}  // namespace engine
