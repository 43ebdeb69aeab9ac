#pragma once
// A colouring part of a control: recoloured from the control's base colour when the control asks.

#include "engine/core/Math.h"
#include "engine/core/WeakRef.h"

namespace engine {
class GameObject;
}

namespace game {

class IDynamicColor {
public:
    virtual ~IDynamicColor() = default;
    /// Recolours the part from base colour c.
    virtual void UpdateColor(engine::Color c) = 0;
    /// The control the part belongs to.
    virtual engine::GameObject* ParentObject() const = 0;
};

}  // namespace game
