/*
 * Show fills the labels, picks the buttons and plays the opening clip with input blocked until
 * ForwardEnded. A button press goes to CloseWith, which takes the stored callback, plays the clip
 * backward under a new block and ends in ClosedWith, where the callback hears the outcome and the
 * box is hidden. Hide runs the same closing without the callback and raises HidedEvent instead.
 * The static helpers work on the live box held in _Instance, while the update variants call Show
 * first and then adjust what it set.
 */
#include "game/ui/MessageBoxDialog.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/audio/Sound.h"
#include "game/common/Links.h"
#include "game/localization/LabelAutoscale.h"
#include "game/localization/Localization.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// A null reference is skipped, so a box may lack some of these parts.
void SetActive(const engine::WeakRef<engine::GameObject>& object, bool active) {
    if (engine::GameObject* o = object.Get()) o->SetActive(active);
}

void SetActive(const engine::WeakRef<engine::Text>& label, bool active) {
    if (engine::Text* t = label.Get()) t->gameObject()->SetActive(active);
}

// A label's text, fitted to the label when it has a LabelAutoscale.
void SetText(const engine::WeakRef<engine::Text>& label, const std::string& text) {
    engine::Text* t = label.Get();
    if (!t) return;
    if (auto* fit = t->GetComponent<LabelAutoscale>())
        fit->SetText(text);
    else
        t->SetText(text);
}

}  // namespace

void MessageBoxDialog::Awake() {
    Dialog::Awake();
    if (!Anim) Anim = GetComponent<SimpleAnimationComponent>();
    _Instance = this;
}

void MessageBoxDialog::OnEnable() {
    Dialog::OnEnable();
    // Only the first enabling hides the box; later ones leave it visible.
    if (!TakeFirstEnable()) return;
    gameObject()->SetActive(false);
}

void MessageBoxDialog::OnDestroy() {
    // A newer box may have taken over _Instance in its Awake, and its registration must survive
    // the end of this one.
    if (_Instance.Get() == this) _Instance.Reset();
}

void MessageBoxDialog::Show(const std::string& title, const std::string& ok, const std::string& message,
                            Callback callback, bool cancel) {
    // Each showing starts from the plain layout, because an earlier update message may have left
    // the picture and Message2 on.
    SetActive(ImageObject, false);
    SetActive(Message2, false);
    SetActive(Message, true);
    // Has to precede Dialog::Show: if this showing is the first enabling, OnEnable would otherwise
    // hide the box straight away.
    SkipFirstEnable();
    Dialog::Show();
    if (!title.empty()) SetText(Title, title);
    if (ok.empty()) {
        SetActive(OkButton, false);
    } else {
        SetActive(OkButton, true);
        SetText(OkCaption, ok);
    }
    // Both labels get the text, so ShowUpdatePicture only has to switch which one is visible.
    SetText(Message, message);
    SetText(Message2, message);
    _Cancel = cancel;
    _Callback = std::move(callback);
    if (cancel) {
        SetText(YesCaption, Localization::Get(StringName::Yes));
        SetText(NoCaption, Localization::Get(StringName::No));
    }
    SetActive(OkButton, !cancel);
    SetActive(YesButton, cancel);
    SetActive(NoButton, cancel);
    if (SimpleAnimationComponent* a = Anim.Get()) {
        a->ForwardEndedEvent = [this] { ForwardEnded(); };
        // If a close is still running, this call runs that close's ended handler on the spot, so
        // the earlier callback gets its outcome here. Block follows it, so the Unblock in that
        // handler does not come after the block of this opening.
        a->PlayForward(0.f);
        UIManager::Block(false);
    }
}

void MessageBoxDialog::Show(StringName text, StringName ok, StringName link) {
    // The callback captures this rather than the link, and reads _Url when the close ends.
    _Url = Localization::Get(link);
    Show(
        "", Localization::Get(ok), Localization::Get(text),
        [this](bool outcome) {
            if (outcome) Links::Open(_Url);
        },
        true);
}

void MessageBoxDialog::ForwardEnded() {
    // The animation component calls a copy of the handler, so clearing the member here does not
    // destroy the function that is running.
    if (SimpleAnimationComponent* a = Anim.Get()) a->ForwardEndedEvent = nullptr;
    UIManager::Unblock();
    FreezeBackdrop(true);
}

// True while the last play request was forward and has not ended. PlayForward sets that state
// before it runs an interrupted close's handler, which is how the handler learns that the box must
// stay visible.
bool MessageBoxDialog::Reopening() const {
    const SimpleAnimationComponent* a = Anim.Get();
    return a && a->AnimationState() == SimpleAnimationComponent::AnimState::Forward;
}

void MessageBoxDialog::CloseWith(bool outcome) {
    Sound::Play(SoundName::Click);
    // The outcome belongs to this showing: a box shown again before the close ends keeps its new callback.
    Callback callback = std::move(_Callback);
    // A moved-from std::function has unspecified contents, so it is emptied explicitly.
    _Callback = nullptr;
    FreezeBackdrop(false);
    SimpleAnimationComponent* a = Anim.Get();
    // Without an animation there is nothing to wait for: the outcome is delivered within this call
    // and input is never blocked.
    if (!a) {
        ClosedWith(std::move(callback), outcome);
        return;
    }
    UIManager::Block(false);
    a->BackwardEndedEvent = [this, callback = std::move(callback), outcome]() mutable {
        // Unblock comes before the callback, which may show the box again and so block input anew
        // for its opening.
        UIManager::Unblock();
        Anim->BackwardEndedEvent = nullptr;
        ClosedWith(std::move(callback), outcome);
    };
    a->PlayBackward();
}

void MessageBoxDialog::ClosedWith(Callback callback, bool outcome) {
    // The callback runs before the hiding check, so if it shows the box again with an animation,
    // Reopening is true and the box stays on screen.
    if (callback) callback(outcome);
    if (!Reopening()) gameObject()->SetActive(false);
}

void MessageBoxDialog::OnOK() {
    CloseWith(true);
}

void MessageBoxDialog::OnClose() {
    CloseWith(false);
}

void MessageBoxDialog::OnFullscreen() {
    // On an OK box the tap is ignored and the box waits for its button or the back key.
    if (_Cancel) OnClose();
}

void MessageBoxDialog::Hide() {
    // _Callback is not touched on this path; it stays stored and uncalled.
    FreezeBackdrop(false);
    SimpleAnimationComponent* a = Anim.Get();
    if (!a) {
        HideEnded();
        return;
    }
    UIManager::Block(false);
    a->BackwardEndedEvent = [this] {
        UIManager::Unblock();
        Anim->BackwardEndedEvent = nullptr;
        HideEnded();
    };
    a->PlayBackward();
}

void MessageBoxDialog::HideEnded() {
    // Unlike ClosedWith, this hides first, so listeners of HidedEvent find the box already
    // inactive unless it is opening again. The event is raised in both cases.
    if (!Reopening()) gameObject()->SetActive(false);
    HidedEvent.Raise();
}

// Takes the callback by reference, so on success the caller still owns it and can move it into
// Show. On null it has already been called with false and must not be used again.
MessageBoxDialog* MessageBoxDialog::LiveOrTell(const Callback& callback) {
    MessageBoxDialog* box = _Instance.Get();
    if (box) return box;
    // Nobody can answer: the caller is told "closed" now, so whatever it paused goes on.
    engine::Log::Error("MessageBoxDialog not found");
    if (callback) callback(false);
    return nullptr;
}

void MessageBoxDialog::ShowNoVideo(Callback callback) {
    if (MessageBoxDialog* box = LiveOrTell(callback))
        box->Show(Localization::Get(StringName::ErrorTitle), Localization::Get(StringName::Ok),
                  Localization::Get(StringName::VideoNotAvailable), std::move(callback), false);
}

void MessageBoxDialog::ShowSkipVideo(Callback callback) {
    if (MessageBoxDialog* box = LiveOrTell(callback))
        box->Show(Localization::Get(StringName::ErrorTitle), Localization::Get(StringName::Ok),
                  Localization::Get(StringName::VideoNoRewardMessage), std::move(callback), false);
}

void MessageBoxDialog::ClearUpdateFlag() {
    if (SetNeedShowUpdateDLG)
        SetNeedShowUpdateDLG(false);
    else
        engine::Log::Warning("No level launch holder: the update prompt flag is left as it is");
}

// Must follow Show, which switches the picture off and the plain message on.
void MessageBoxDialog::ShowUpdatePicture() {
    SetActive(ImageObject, true);
    SetActive(Message, false);
    SetActive(Message2, true);
}

// Passing cancel as false gives a single button and makes background taps do nothing. The back key
// still closes the box, so the callback can receive false here too.
void MessageBoxDialog::ShowForceUpdate(Callback callback) {
    ClearUpdateFlag();
    Show(Localization::Get(StringName::NewVersionTitle), Localization::Get(StringName::UpdateButton),
         Localization::Get(StringName::NewVersionDescription), std::move(callback), false);
    ShowUpdatePicture();
}

void MessageBoxDialog::ShowUpdate(Callback callback) {
    ClearUpdateFlag();
    Show(Localization::Get(StringName::NewVersionTitle), Localization::Get(StringName::UpdateButton),
         Localization::Get(StringName::NewVersionDescription), std::move(callback), true);
    // After the general form, which gives every other Yes/No box its plain Yes and No.
    SetText(YesCaption, Localization::Get(StringName::UpdateButton));
    // Show has just written the plain No here, so this has to come after it.
    SetText(NoCaption, Localization::Get(StringName::RateLater));
    ShowUpdatePicture();
}

}  // namespace game
