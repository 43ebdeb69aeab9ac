/*
 * Passes a text share to Provider if one is set, otherwise to the native manager, and returns
 * false when neither is there.
 */
#include "game/dialogs/Sharing.h"

#include "engine/core/Log.h"
#include "game/services/NativeShareManager.h"

namespace game::Sharing {

bool ShareMessageOnly(const std::string& subject, const std::string& message) {
    if (Provider) {
        Provider(subject, message);
        return true;
    }
    NativeShareManager* manager = NativeShareManager::Instance();
    if (!manager) {
        engine::Log::Warning("NativeShareManager not found; nothing was shared");
        return false;
    }
    // The share call takes no arguments, so both fields must be filled first.
    manager->Subject = subject;
    manager->ShareMessage = message;
    NativeShareManager::ShareMessageOnly();
    return true;
}

}  // namespace game::Sharing
