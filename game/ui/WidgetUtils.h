#pragma once
// Child lookup by name for the widget kit.

#include <string>

#include "engine/scene/GameObject.h"

namespace game {

class Utils {
public:
    /// The first object named `name` in depth-first order over `parent` and its active descendants, or null.
    static engine::GameObject* FindChildByName(const std::string& name, engine::GameObject* parent);
    /// That object's component of type T, or null.
    template <class T>
    static T* GetChildByName(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* found = FindChildByName(name, parent);
        return found ? found->GetComponent<T>() : nullptr;
    }
};

}  // namespace game
