/*
 * Runs the intro panel from first display to hand-over. The first enable leads to Show, which also
 * starts the fade; OnPlay then plays the panel's animation, whose end event runs
 * ForwardEndedHanlder to hide the panel and call the controller's Play.
 */
#include "game/dialogs/StartDialog.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/ui/BlackDialog.h"
#include "game/ui/SimpleAnimationComponent.h"
#include "game/ui/UIManager.h"

namespace game {

void StartDialog::Awake() {
    Dialog::Awake();
    if (!Anim) Anim = GetComponent<SimpleAnimationComponent>();
    if (_Instance && _Instance.Get() != this) engine::Log::Error("StartDialog::Instance is not null");
    _Instance = this;
}

void StartDialog::OnEnable() {
    Dialog::OnEnable();
    if (!TakeFirstEnable()) return;
    Show();
}

void StartDialog::OnDestroy() {
    if (_Instance.Get() == this) _Instance = nullptr;
}

void StartDialog::Show() {
    Dialog::Show();
    if (Controller.Show) Controller.Show();
    if (engine::GameObject* b = Button.Get()) b->SetActive(true);
    BlackDialog* fade = BlackDialog::Instance();
    if (!fade) {
        engine::Log::Warning("BlackDialog not found");
        return;
    }
    fade->Show(
        true,
        [] {
            // The fade dialog is looked up again because this callback may run after the earlier
            // pointer has gone.
            if (BlackDialog* f = BlackDialog::Instance()) f->Hide(true);
        },
        0.f);
}

void StartDialog::OnPlay() {
    if (engine::GameObject* b = Button.Get()) b->SetActive(false);
    if (SimpleAnimationComponent* a = Anim.Get()) {
        a->ForwardEndedEvent = [this] { ForwardEndedHanlder(); };
        a->PlayForward(0.f);
    }
    if (Controller.PrePlay) Controller.PrePlay();
    // Without an animation no end event would come, so the closing step runs directly, still after
    // PrePlay.
    if (!Anim) ForwardEndedHanlder();
}

void StartDialog::ForwardEndedHanlder() {
    if (SimpleAnimationComponent* a = Anim.Get()) a->ForwardEndedEvent = nullptr;
    Dialog::Hide();
    if (Controller.Play) Controller.Play();
}

}  // namespace game
