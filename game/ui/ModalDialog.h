#pragma once
// A dialog opened over paused play: it opens and closes with its clip (input blocked meanwhile), raises
// BeforeClosedEvent when the player asks to close and ClosedEvent once the closing has ended, which is
// when the opener resumes. It stays hidden from its first enabling until it is shown.

#include "engine/core/Event.h"
#include "game/ui/DialogAnimated.h"

namespace game {

class ModalDialog : public DialogAnimated {
public:
    /// Raised after the closing animation (and after an immediate close).
    engine::Event<> ClosedEvent;
    /// Raised when a close is asked for, before the animation.
    engine::Event<> BeforeClosedEvent;

    /// First enabled: hidden until shown.
    void OnEnable() override;
    /// The close button and the back key: the click, BeforeClosedEvent, the closing animation.
    virtual void OnResume();
    void ResumeHandler() { OnResume(); }
    void CloseDialog() override { OnResume(); }
    /// The level was won under the dialog: the closing animation only.
    void OnWin() { Close(); }
    /// Closes without animation: hidden, then BeforeClosedEvent and ClosedEvent.
    void ResumeNowHandler();
    /// End of the closing: hidden, then ClosedEvent (unless it is opening again).
    void BackwardEndedHandler() override;

private:
};

}  // namespace game
