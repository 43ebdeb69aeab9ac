#pragma once
// How the dialogs hand a text to the device's share sheet: through the live share manager, or through
// Provider when one is set (tests). Without either a share is logged as not possible.

#include <functional>
#include <string>

namespace game::Sharing {

/// Shares `message` with the subject `subject`, text only.
using MessageProvider = std::function<void(const std::string& subject, const std::string& message)>;
inline MessageProvider Provider;

/// Shares a text, text only; false (logged) when nothing can share it.
bool ShareMessageOnly(const std::string& subject, const std::string& message);

}  // namespace game::Sharing
