#pragma once
// A label on the miss effect that the effect does not show: it hides its own object at creation.

#include "engine/scene/Component.h"

namespace game {

class SetSubTime : public engine::Component {
public:
    /// Hides this object when it is created.
    void Awake() override;
};

}  // namespace game
