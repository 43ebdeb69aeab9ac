/*
 * Keeps a label showing one table text. Set, enabling and a language change all lead to Localize,
 * which formats the text and hands it to the label, while _Live holds back a Set made before
 * enabling.
 */
#include "game/localization/LocalizeLabel.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/localization/LabelAutoscale.h"
#include "game/localization/Localization.h"

namespace game {

void LocalizeLabel::Set(StringName id, std::vector<std::string> arguments) {
    stringID = id;
    Arguments = std::move(arguments);
    // While disabled the new id is only stored; OnEnable shows it later.
    if (_Live) Localize();
}

void LocalizeLabel::OnEnable() {
    Localization::LanguageChangedEvent.Add(this, &LocalizeLabel::LanguageChangedHandler);
    _Live = true;
    Localize();
}

void LocalizeLabel::OnDisable() {
    Localization::LanguageChangedEvent.Remove(this, &LocalizeLabel::LanguageChangedHandler);
    _Live = false;
}

void LocalizeLabel::LanguageChangedHandler(LanguageType) {
    Localize();
}

void LocalizeLabel::Localize() {
    std::string text = Localization::Format(stringID, Arguments);
    // The autoscaler goes first because it sets the text itself and refits the font; writing to
    // the Text directly would skip the fit.
    if (auto* autoscale = GetComponent<LabelAutoscale>()) {
        autoscale->SetText(std::move(text));
    } else if (auto* label = GetComponent<engine::Text>()) {
        label->SetText(std::move(text));
    }
}

}  // namespace game
