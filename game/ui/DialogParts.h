#pragma once
// The pieces the game's dialogs are built from: a full-screen root faded as a whole, the veil behind a
// panel, the open and close clip, the titled panel and labels that fit (and localize) themselves.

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
/// A panel with its title banner across the top edge; returns the panel, `title` its label.
engine::GameObject* TitledPanel(const UiKit& kit, engine::GameObject* parent, engine::Vector2 size,
                                engine::Text** title, engine::Vector2 position = {});
/// A label whose text code sets, fitted to its rectangle.
void Fit(engine::Text* label);
/// A label that shows a text of the table in the player's language, fitted to its rectangle.
void Localize(engine::Text* label, StringName id);

}  // namespace DialogParts

}  // namespace game
