/*
 * Searches depth first by recursion, testing an object before its children.
 */
#include "game/ui/WidgetUtils.h"

namespace game {

engine::GameObject* Utils::FindChildByName(const std::string& name, engine::GameObject* parent) {
    if (!parent) return nullptr;
    if (parent->name() == name) return parent;
    for (std::size_t i = 0; i < parent->childCount(); ++i) {
        engine::GameObject* child = parent->GetChild(i);
        // An inactive child hides its whole subtree from the search; the starting object itself is
        // not checked for being active.
        if (!child || !child->activeSelf()) continue;
        if (engine::GameObject* found = FindChildByName(name, child)) return found;
    }
    return nullptr;
}

}  // namespace game
