#pragma once
// The question whether to leave the game. Leaving does not end the game: it closes the question at
// once (play resumes) and sends the game to the background, so coming back finds play going on.

#include "engine/core/WeakRef.h"
#include "game/ui/ModalDialog.h"

namespace engine {
class Text;
}

namespace game {

class ExitDialog : public ModalDialog {
public:
    engine::WeakRef<engine::Text> MessageText, YesText, NoText;

    /// The live exit dialog, or null.
    static ExitDialog* Instance() { return _Instance.Get(); }

    /// Creation: the dialog step, the instance and the texts.
    void Awake() override;
    void OnDestroy() override;
    /// The leave button: CustomApplicationQuit.
    void OnCloseApplication() { CustomApplicationQuit(); }
    /// Closes at once (BeforeClosedEvent, ClosedEvent), then sends the game to the background; a
    /// failure of that is logged and the game simply goes on.
    void CustomApplicationQuit();

private:
    static inline engine::WeakRef<ExitDialog> _Instance;
};

}  // namespace game
