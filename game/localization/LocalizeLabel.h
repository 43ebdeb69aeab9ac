#pragma once
// A label companion that shows one text of the table, filled with its arguments ("Level {0}"), and
// shows it again in the new language whenever the language changes. A LabelAutoscale on the same
// object fits the text to the label.

#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "game/localization/StringName.h"
#include "game/profile/LanguageType.h"

namespace game {

class LocalizeLabel : public engine::Component {
public:
    /// The text's id (set with the scene).
    StringName stringID = StringName::Hint;
    /// What fills "{0}", "{1}", ... of the text.
    std::vector<std::string> Arguments;

    /// Shows another text (and its arguments) from now on; before the label is enabled (a scene being
    /// built) it only records them.
    void Set(StringName id, std::vector<std::string> arguments = {});

    /// Shows the text and starts following language changes.
    void OnEnable() override;
    /// Stops following language changes.
    void OnDisable() override;

    /// Called when the language changes: shows the text in the new language.
    void LanguageChangedHandler(LanguageType language);

private:
    void Localize();

    bool _Live = false;  // enabled: showing its text and following language changes
};

}  // namespace game
