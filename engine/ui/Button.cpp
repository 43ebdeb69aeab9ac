#include "engine/ui/Button.h"

namespace engine {

void Button::OnPointerClick(PointerEventData&) {
    if (interactable && isActiveAndEnabled()) onClick.Raise();
}

}  // namespace engine
