/*
 * Fills in the leave question at creation and, on leaving, closes it before the game goes to the
 * background.
 */
#include "game/dialogs/ExitDialog.h"

#include "engine/core/Log.h"
#include "engine/platform/SystemServices.h"
#include "engine/ui/Text.h"
#include "game/localization/Localization.h"

namespace game {

void ExitDialog::Awake() {
    ModalDialog::Awake();
    // A second dialog is logged but still takes over as the instance.
    if (_Instance && _Instance.Get() != this) engine::Log::Error("ExitDialog::Instance is not null");
    _Instance = this;
    if (!Localization::Instance()) return;
    if (engine::Text* t = MessageText.Get())
        t->SetText(Localization::Get(StringName::ExitDialogueDescription));
    if (engine::Text* t = YesText.Get()) t->SetText(Localization::Get(StringName::Yes));
    if (engine::Text* t = NoText.Get()) t->SetText(Localization::Get(StringName::No));
}

void ExitDialog::OnDestroy() {
    // A replaced dialog that is destroyed later must not clear its successor's reference.
    if (_Instance.Get() == this) _Instance = nullptr;
}

void ExitDialog::CustomApplicationQuit() {
    ResumeNowHandler();
    engine::SystemServices::SendToBackground();
}

}  // namespace game
