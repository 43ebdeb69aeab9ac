#pragma once
// The typed notifications the widget kit raises; screens subscribe to them when they wire a control.

#include "engine/core/Event.h"

namespace engine {
class GameObject;
}

namespace game {

struct Events {
    using BoolEvent = engine::Event<bool>;
    using TriggerEvent = engine::Event<>;
    using ValueEvent = engine::Event<float>;
    using ObjectEvent = engine::Event<engine::GameObject*>;
};

}  // namespace game
