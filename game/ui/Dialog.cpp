/*
 * Shows and hides a panel and decides which one answers the keyboard. A shared counter stamps each
 * dialog when it is enabled or shown, and Update acts only when no other enabled dialog has a
 * higher stamp and nothing blocks input.
 */
#include "game/ui/Dialog.h"

#include "engine/input/Input.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"
#include "engine/ui/Backdrop.h"
#include "game/ui/LoaderDialog.h"
#include "game/ui/UIManager.h"

namespace game {

bool Dialog::IsVisible() const {
    return gameObject() && gameObject()->activeInHierarchy();
}

void Dialog::Awake() {
    transform().SetLocalPosition({0.f, 0.f, 0.f});
}

void Dialog::OnEnable() {
    _ShownAt = ++_ShowSequence;
}

bool Dialog::IsTopmost() const {
    for (const Dialog* d : engine::FindObjectsOfType<Dialog>())
        if (d != this && d->enabled() && d->_ShownAt > _ShownAt) return false;
    return true;
}

void Dialog::FreezeBackdrop(bool freeze) {
    if (auto* backdrop = GetComponent<engine::Backdrop>()) backdrop->SetFreeze(freeze);
}

void Dialog::Show() {
    transform().SetLocalPosition({0.f, 0.f, 0.f});
    // Stamped here too, because a dialog that is already active gets no OnEnable and would not
    // come to the top.
    _ShownAt = ++_ShowSequence;
    gameObject()->SetActive(true);
}

void Dialog::Hide() {
    gameObject()->SetActive(false);
}

bool Dialog::BackButtonAllowed() {
    if (UIManager::BlockCount() > 0) return false;
    const LoaderDialog* loader = LoaderDialog::Instance();
    return !loader || !loader->IsVisible();
}

void Dialog::Update() {
    using engine::Input;
    using engine::KeyCode;
    const bool back = Input::GetKeyDown(KeyCode::Escape);
    const bool accept = Input::GetKeyDown(KeyCode::Return) || Input::GetKeyDown(KeyCode::Space);
    if (!(back || accept) || TutorialMode || !BackButtonAllowed() || !IsTopmost()) return;
    // When both keys go down in one frame, back wins.
    if (back)
        CloseDialog();
    else
        AcceptDialog();
}

}  // namespace game
