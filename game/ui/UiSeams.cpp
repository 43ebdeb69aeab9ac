/*
 * Writes the requested link to the log as an info line and returns.
 */
#include "game/ui/UiSeams.h"

#include "engine/core/Log.h"

namespace game::UiSeams {

}  // namespace game::UiSeams

namespace game::UiSeams {

void OpenLink(const std::string& url) { engine::Log::Info("Open link <" + url + ">"); }

}  // namespace game::UiSeams
