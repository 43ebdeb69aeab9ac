#pragma once
// A dialog that opens with its clip played forward and closes with it played backward, UI input blocked
// while either runs. Its object is deactivated at the end of the close.

#include "engine/core/WeakRef.h"
#include "game/ui/Dialog.h"
#include "game/ui/SimpleAnimationComponent.h"

namespace game {

class DialogAnimated : public Dialog {
public:
    /// The open and close animation (scene data).
    engine::WeakRef<SimpleAnimationComponent> Anim;

    /// Creation: the dialog step; finds the animation on the object when not set.
    void Awake() override;
    /// Shows the dialog, blocks input and plays the opening.
    void Show() override;
    /// End of the opening: lifts its block.
    virtual void ForwardEndedHandler();
    /// Blocks input and plays the closing.
    virtual void Close();
    /// End of the closing: lifts its block and hides the dialog (unless it is opening again).
    virtual void BackwardEndedHandler();

protected:
    /// Whether an opening has taken over from the closing that just ended (the dialog stays shown).
    bool Reopening() const;
};

}  // namespace game
