#pragma once
// Builds the dialogs every play scene shares under a UI canvas: the input blocker (UIManager, wired to
// the canvas's raycaster), the dialog layer, and in drawing order the tap-to-continue cover, the message
// box, the spinner and the black fade, each with its clip from assets/ui/clips.

#include "engine/core/WeakRef.h"

namespace engine {
class GameObject;
}

namespace game {

class BlackDialog;
class BlockDialog;
class LoaderDialog;
class MessageBoxDialog;
class UIManager;

class GameDialogs {
public:
    struct Built {
        engine::WeakRef<UIManager> Manager;
        engine::WeakRef<engine::GameObject> Layer;  // the dialog layer; later dialogs go under it
        engine::WeakRef<BlockDialog> Block;
        engine::WeakRef<MessageBoxDialog> MessageBox;
        engine::WeakRef<LoaderDialog> Loader;
        engine::WeakRef<BlackDialog> Black;
    };
    /// Height of the centre of the tutorial cover's strip above the bottom edge, in layout units.
    static constexpr float TutorialStripCentre = 340.f;
    /// Builds them under `canvas` (a Canvas object with a GraphicRaycaster), inside a scene builder.
    static Built Build(engine::GameObject* canvas);
    /// The live ones (each null when absent).
    static Built Live();
};

}  // namespace game
