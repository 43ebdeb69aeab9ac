#pragma once
// Base of every panel of the game: a UI object that is shown and hidden as a whole. While it is shown,
// the back button (Escape, the Android back key) calls CloseDialog(), unless UI input is blocked, the
// dialog is in tutorial mode or the spinner is up. With several dialogs shown, only the one shown last
// (the top one) answers the back button.

#include <utility>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"

namespace game {

class Dialog : public engine::Component {
public:
    /// Raised by dialogs that report the end of an animated hide (the message box).
    engine::Event<> HidedEvent;
    /// While true the back button does not close the dialog (a scene setting).
    bool TutorialMode = false;

    /// The dialog object is active in the scene.
    bool IsVisible() const;

    /// Creation: the dialog moves to the centre of its parent.
    void Awake() override;
    /// Each time it becomes active: it becomes the top dialog.
    void OnEnable() override;
    /// Places the dialog at its parent's centre and shows it.
    virtual void Show();
    /// Hides the dialog at once.
    virtual void Hide();
    /// Every frame while shown: the back-button rule, and Space or Enter for the main answer.
    void Update() override;
    /// The back button's action; nothing here, dialogs override it.
    virtual void CloseDialog() {}
    /// Space or Enter on the desktop: the dialog's main answer (continue, OK); nothing here, dialogs with
    /// one override it.
    virtual void AcceptDialog() {}
    /// Hides the dialog without animation.
    virtual void CloseNow() { Hide(); }

    /// Whether the back button may close a dialog now: no block, no spinner shown. Without a live UIManager
    /// the counter counts as 0.
    static bool BackButtonAllowed();
    /// Whether no dialog shown after this one is still shown.
    bool IsTopmost() const;

protected:
    /// Freezes what lies below the dialog's veil (its Backdrop, when it has one) while it is fully open.
    void FreezeBackdrop(bool freeze);
    /// True on the first call only: dialogs built into a scene use it to stay hidden from their first
    /// enabling until they are shown.
    bool TakeFirstEnable() { return std::exchange(_FirstEnable, false); }
    /// Marks the first enabling as past (a dialog shown before it was ever enabled).
    void SkipFirstEnable() { _FirstEnable = false; }

private:
    bool _FirstEnable = true;
    unsigned long long _ShownAt = 0;
    static inline unsigned long long _ShowSequence = 0;
};

}  // namespace game
