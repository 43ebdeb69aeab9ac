/*
 * Registers the panel as the live spinner before hiding it, and on destruction clears that
 * reference only if it still points to this panel.
 */
#include "game/ui/LoaderDialog.h"

#include "engine/scene/GameObject.h"

namespace game {

void LoaderDialog::Awake() {
    _Instance = this;
    Dialog::Awake();
    gameObject()->SetActive(false);
}

void LoaderDialog::OnDestroy() {
    if (_Instance.Get() == this) _Instance.Reset();
}

}  // namespace game
