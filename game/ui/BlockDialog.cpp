/*
 * Covers play with tutorial or pause content and turns the player's tap or key into a close.
 * OnResume raises BeforeClosedEvent and starts the closing; its end arrives in
 * BackwardEndedHandler, which raises ClosedEvent.
 */
#include "game/ui/BlockDialog.h"

#include "engine/scene/GameObject.h"
#include "game/audio/Sound.h"

namespace game {

void BlockDialog::Awake() {
    if (engine::GameObject* t = TutorialObject.Get()) t->SetActive(false);
    DialogAnimated::Awake();
    _Instance = this;
    gameObject()->SetActive(false);
}

void BlockDialog::OnDestroy() {
    if (_Instance.Get() == this) _Instance.Reset();
}

void BlockDialog::Show() {
    DialogAnimated::Show();
    isClosing = false;
}

void BlockDialog::ShowTutorial() {
    if (engine::GameObject* t = TutorialObject.Get()) t->SetActive(true);
    if (engine::GameObject* p = PauseObject.Get()) p->SetActive(false);
    Show();
}

void BlockDialog::ShowPause() {
    if (engine::GameObject* t = TutorialObject.Get()) t->SetActive(false);
    if (engine::GameObject* p = PauseObject.Get()) p->SetActive(true);
    Show();
}

void BlockDialog::OnResume() {
    // Set before the event so that its listeners already read IsClosing() as true.
    isClosing = true;
    Sound::Play(SoundName::Click);
    BeforeClosedEvent.Raise();
    Close();
}

void BlockDialog::OnPointerDown(engine::PointerEventData& /*eventData*/) {
    OnResume();
}

void BlockDialog::BackwardEndedHandler() {
    // The base step comes first, so listeners run with the closing's input block already lifted.
    DialogAnimated::BackwardEndedHandler();
    ClosedEvent.Raise();
}

}  // namespace game
