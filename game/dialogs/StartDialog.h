#pragma once
// The intro panel of a level: shown when first enabled while the scene fades in from black; its play
// button animates it away and hands over to the play controller (PrePlay, then Play at the end).

#include <functional>

#include "engine/core/WeakRef.h"
#include "game/ui/Dialog.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class SimpleAnimationComponent;

class StartDialog : public Dialog {
public:
    /// The play controller's steps (the play screen wires them).
    struct PlayController {
        std::function<void()> Show, PrePlay, Play;
    };

    engine::WeakRef<engine::Text> Caption, Message;  // scene texts
    engine::WeakRef<engine::GameObject> Button;      // the play button
    engine::WeakRef<SimpleAnimationComponent> Anim;
    PlayController Controller;

    /// The live start dialog, or null.
    static StartDialog* Instance() { return _Instance.Get(); }

    /// Creation: the dialog step and the instance.
    void Awake() override;
    /// First enabled: Show.
    void OnEnable() override;
    void OnDestroy() override;
    /// Shows the panel, the play controller's Show, the play button, and the fade from black.
    void Show() override;
    /// The play button: the button goes, the panel animates away, the controller's PrePlay.
    void OnPlay();
    /// End of the panel's animation: hidden, the controller's Play.
    void ForwardEndedHanlder();
    /// Texts are scene texts.
    void Localize() {}

private:
    static inline engine::WeakRef<StartDialog> _Instance;
};

}  // namespace game
