/*
 * Counts nested blocks on the live manager and keeps pointer input off until the last one is
 * released, so each Block needs its own Unblock. The spinner follows the same count: one block
 * that showed it keeps it up until the counter is back at 0.
 */
#include "game/ui/UIManager.h"

#include "engine/core/Log.h"
#include "engine/ui/GraphicRaycaster.h"
#include "game/ui/LoaderDialog.h"

namespace game {

bool UIManager::Blocked() {
    return BlockCount() > 0;
}

int UIManager::BlockCount() {
    const UIManager* m = _Instance.Get();
    return m ? m->_BlockCounter : 0;
}

void UIManager::Awake() {
    if (_Instance.Get() && _Instance.Get() != this) engine::Log::Error("UIManager::Instance already created");
    _Instance = this;
}

void UIManager::OnDestroy() {
    // A newer manager may already have taken the slot, and it must survive the destruction of the
    // older one.
    if (_Instance.Get() == this) _Instance.Reset();
}

void UIManager::SetInput(bool on) {
    if (engine::GraphicRaycaster* r = Raycaster.Get()) r->SetEnabled(on);
}

void UIManager::Block(bool showLoader) {
    UIManager* m = _Instance.Get();
    if (!m) return;
    m->_BlockCounter += 1;
    m->SetInput(false);
    if (showLoader) {
        if (LoaderDialog* loader = LoaderDialog::Instance()) {
            m->_ShowLoader = true;
            loader->Show();
        }
    }
}

void UIManager::Unblock() {
    UIManager* m = _Instance.Get();
    if (!m) return;
    m->_BlockCounter -= 1;
    if (m->_BlockCounter < 0) {
        engine::Log::Warning("Unblock() does not match Block()");
        m->_BlockCounter = 0;
    }
    // After two Blocks the first Unblock leaves 1 and stops here; the second reaches 0 and
    // restores input.
    if (m->_BlockCounter > 0) return;
    m->SetInput(true);
    if (m->_ShowLoader) {
        if (LoaderDialog* loader = LoaderDialog::Instance()) {
            m->_ShowLoader = false;
            loader->Hide();
        }
    }
}

}  // namespace game
