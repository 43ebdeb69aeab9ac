#pragma once
// The registry of item sprites by name, one per level scene.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class Sprite;
}

namespace game {

class HogIcons : public engine::Component {
public:
    /// The item sprites (set with the scene).
    std::vector<std::shared_ptr<engine::Sprite>> Icons;

    static HogIcons* Instance() { return _Instance.Get(); }

    /// Becomes Instance and indexes Icons by sprite name (a repeated name is a data error: logged, the
    /// first one kept).
    void Awake() override;
    /// Clears Instance when it is this registry.
    void OnDestroy() override;

    /// The sprite of that name; null, with "No sprite for <key>" logged, when there is none.
    std::shared_ptr<engine::Sprite> Get(const std::string& key) const;

private:
    std::unordered_map<std::string, std::shared_ptr<engine::Sprite>> _Sprites;
    static inline engine::WeakRef<HogIcons> _Instance;
};

}  // namespace game
