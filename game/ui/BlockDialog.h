#pragma once
// The tap-to-continue cover over play: the pause screen, or the tutorial cover. A tap anywhere on it, its
// resume button or the back button closes it; the opener listens to BeforeClosedEvent (the player asked
// to close) and ClosedEvent (the close animation has ended).

#include "engine/core/Event.h"
#include "engine/core/WeakRef.h"
#include "engine/ui/IPointerDownHandler.h"
#include "game/ui/DialogAnimated.h"

namespace engine {
class GameObject;
}

namespace game {

class BlockDialog : public DialogAnimated, public engine::IPointerDownHandler {
public:
    /// Content shown for the tutorial cover.
    engine::WeakRef<engine::GameObject> TutorialObject;
    /// Content shown for the pause cover.
    engine::WeakRef<engine::GameObject> PauseObject;
    /// Raised after the close animation.
    engine::Event<> ClosedEvent;
    /// Raised when the player asks to close, before the animation.
    engine::Event<> BeforeClosedEvent;

    /// The live cover, or null.
    static BlockDialog* Instance() { return _Instance.Get(); }
    /// A close was requested by the player.
    bool IsClosing() const { return isClosing; }

    /// Creation: hides the tutorial content, becomes the live cover and hides itself.
    void Awake() override;
    void OnDestroy() override;
    /// Opens the cover.
    void Show() override;
    /// Opens the cover with the tutorial content.
    void ShowTutorial();
    /// Opens the cover with the pause content.
    void ShowPause();
    /// The player asks to close (resume button, a tap, the back button).
    void OnResume();
    void ResumeHandler() { OnResume(); }
    void CloseDialog() override { OnResume(); }
    /// Space or Enter continues too.
    void AcceptDialog() override { OnResume(); }
    /// A press anywhere on the cover closes it.
    void OnPointerDown(engine::PointerEventData& eventData) override;
    /// End of the close: hides the cover and raises ClosedEvent.
    void BackwardEndedHandler() override;
    /// The level was won: closes without the click and without BeforeClosedEvent.
    void OnWin() { Close(); }

private:
    bool isClosing = false;
    static inline engine::WeakRef<BlockDialog> _Instance;
};

}  // namespace game
