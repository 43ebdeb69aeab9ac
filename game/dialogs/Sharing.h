#pragma once
// How the dialogs hand a text to the device's share sheet. The share manager points Provider at
// itself; without one a share is logged as not possible and nothing happens.

#include <functional>
#include <string>

namespace game::Sharing {

/// Shares `message` with the subject `subject`, text only.
using MessageProvider = std::function<void(const std::string& subject, const std::string& message)>;
inline MessageProvider Provider;

/// Shares a text through the provider; false (logged) when there is none.
bool ShareMessageOnly(const std::string& subject, const std::string& message);

}  // namespace game::Sharing
