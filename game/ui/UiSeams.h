#pragma once
// What the dialogs need from the device, in one place until it is in.

#include <string>

namespace game::UiSeams {

/// Opens a link in the system browser.
void OpenLink(const std::string& url);

}  // namespace game::UiSeams
