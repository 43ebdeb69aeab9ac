/*
 * A close request raises BeforeClosedEvent, then plays the closing clip, whose end raises
 * ClosedEvent; ResumeNowHandler hides the dialog and raises both events in one call.
 */
#include "game/ui/ModalDialog.h"

#include "engine/scene/GameObject.h"
#include "game/audio/Sound.h"

namespace game {

void ModalDialog::OnEnable() {
    DialogAnimated::OnEnable();
    if (!TakeFirstEnable()) return;
    gameObject()->SetActive(false);
}

void ModalDialog::OnResume() {
    Sound::Play(SoundName::Click);
    BeforeClosedEvent.Raise();
    Close();
}

void ModalDialog::ResumeNowHandler() {
    Hide();
    BeforeClosedEvent.Raise();
    ClosedEvent.Raise();
}

void ModalDialog::BackwardEndedHandler() {
    // Read before the base handler runs, so the decision rests on the state at entry.
    const bool reopening = Reopening();
    DialogAnimated::BackwardEndedHandler();
    if (!reopening) ClosedEvent.Raise();
}

}  // namespace game
