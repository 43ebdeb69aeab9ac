#pragma once
// The pieces the game's dialogs are built from: a full-screen root faded as a whole, the veil behind a
// panel, the open and close clip, the titled panel and labels that fit (and localize) themselves; and
// DialogScaffold, the usual modal dialog assembled from them.

#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "game/localization/StringName.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

class SimpleAnimationComponent;
class UiKit;

namespace DialogParts {

/// A full-screen dialog object under the layer, faded as a whole.
engine::GameObject* Root(const std::string& name, engine::GameObject* layer);
/// The dark veil behind a panel; it takes the pointer so nothing below it does.
engine::Image* Veil(engine::GameObject* go, engine::Color color);
/// A veil over paused play: while the dialog is fully open, what lies below it is drawn from a still.
engine::Image* ModalVeil(engine::GameObject* go, engine::Color color);
/// The clip player with clip `clip` of assets/ui/clips and the two-way driver of a dialog object.
SimpleAnimationComponent* Animate(engine::GameObject* go, const std::string& clip);
/// A panel with its title banner across the top edge; returns the panel, `title` its label. The banner is
/// `bannerWidth` wide, or 62% of the panel when that is 0.
engine::GameObject* TitledPanel(const UiKit& kit, engine::GameObject* parent, engine::Vector2 size,
                                engine::Text** title, engine::Vector2 position = {}, float bannerWidth = 0.f);
/// A label whose text code sets, fitted to its rectangle.
void Fit(engine::Text* label);
/// A label that shows a text of the table in the player's language, fitted to its rectangle.
void Localize(engine::Text* label, StringName id);

}  // namespace DialogParts

/// The parts every modal dialog built from the UI kit starts with, under a dialog layer: a full-screen
/// root with the dim modal veil and the "dialog_open" clip with its two-way driver; a panel of the given
/// size with a 640-unit title banner, and the banner's label, fitted to it. The caller adds the dialog
/// component to Root and its own content to Panel.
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
