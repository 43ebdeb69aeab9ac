#include "game/dialogs/Sharing.h"

#include "engine/core/Log.h"

namespace game::Sharing {

bool ShareMessageOnly(const std::string& subject, const std::string& message) {
    if (!Provider) {
        engine::Log::Warning("NativeShareManager not found; nothing was shared");
        return false;
    }
    Provider(subject, message);
    return true;
}

}  // namespace game::Sharing
