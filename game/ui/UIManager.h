#pragma once
// The input blocker of a scene with UI. Every dialog animation start raises its block counter and every
// end lowers it; while the counter is above zero the UI canvas's raycaster is off, so no pointer reaches
// any UI element (buttons, pictures). A block may also show the spinner dialog.
//
// The static operations work on the live manager; without one they do nothing and Blocked() is false.

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class GraphicRaycaster;
}

namespace game {

class UIManager : public engine::Component {
public:
    /// The UI canvas's pointer hit-tester, switched off while blocked.
    engine::WeakRef<engine::GraphicRaycaster> Raycaster;

    /// The live manager, or null.
    static UIManager* Instance() { return _Instance.Get(); }
    /// Whether the live manager's counter is above zero (false without a manager).
    static bool Blocked();
    /// The live manager's counter (0 without a manager).
    static int BlockCount();

    /// Counter + 1, pointer input off; with `showLoader` and a live spinner, shows it.
    static void Block(bool showLoader = false);
    /// Counter − 1 (a warning and 0 when it would go below); at 0 pointer input comes back on and a
    /// spinner this manager showed is hidden.
    static void Unblock();

    /// Becomes the live manager (an error when another one is live; the new one takes over).
    void Awake() override;
    /// Gives up the live manager slot.
    void OnDestroy() override;

private:
    void SetInput(bool on);

    int _BlockCounter = 0;
    bool _ShowLoader = false;
    static inline engine::WeakRef<UIManager> _Instance;
};

}  // namespace game
