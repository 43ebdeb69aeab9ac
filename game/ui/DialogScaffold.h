#pragma once
// The parts every modal dialog built from the UI kit starts with, under a dialog layer: a full-screen
// object faded as a whole, with a dim veil that takes the pointer (and freezes what lies below while the
// dialog is fully open) and the "dialog_open" clip with its two-way driver; a panel of the given size
// with its title banner across the top edge, and the banner's label, fitted to it. The caller adds the
// dialog component to Root and its own content to Panel.

#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class SimpleAnimationComponent;
class UiKit;

struct DialogScaffold {
    engine::GameObject* Root = nullptr;  // null when the layer is on no canvas (logged)
    SimpleAnimationComponent* Anim = nullptr;
    engine::GameObject* Panel = nullptr;
    engine::Text* Title = nullptr;
    std::shared_ptr<UiKit> Kit;  // the kit for the layer's canvas

    /// Builds the parts of dialog `name` under `layer` (inside a scene builder or at run time).
    static DialogScaffold Build(engine::GameObject* layer, const std::string& name,
                                engine::Vector2 panelSize);
};

}  // namespace game
