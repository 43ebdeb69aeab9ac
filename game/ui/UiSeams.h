#pragma once
// What the dialogs need from the text table and the device, in one place until those are in.

#include <string>

namespace game::UiSeams {

/// The text of a UI text id in the player's language.
std::string Text(const std::string& id);
/// Opens a link in the system browser.
void OpenLink(const std::string& url);

}  // namespace game::UiSeams
