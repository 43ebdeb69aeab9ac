/*
 * Indexes the scene's item sprites by name when it awakes and hands them out by key through one
 * shared instance.
 */
#include "game/level/HogIcons.h"

#include "engine/core/Log.h"
#include "engine/render/Sprite.h"

namespace game {

void HogIcons::Awake() {
    _Instance = engine::WeakRef<HogIcons>(this);
    _Sprites.clear();
    for (const auto& sprite : Icons) {
        if (!sprite) continue;
        if (!_Sprites.emplace(sprite->name(), sprite).second)
            engine::Log::Error("Two icons are named <" + sprite->name() + ">");
    }
}

void HogIcons::OnDestroy() {
    // Another registry may have become the instance in its own Awake; this test keeps it in place
    // when the older one is destroyed.
    if (_Instance.Get() == this) _Instance = {};
}

std::shared_ptr<engine::Sprite> HogIcons::Get(const std::string& key) const {
    const auto it = _Sprites.find(key);
    if (it != _Sprites.end()) return it->second;
    engine::Log::Error("No sprite for " + key);
    return nullptr;
}

}  // namespace game
