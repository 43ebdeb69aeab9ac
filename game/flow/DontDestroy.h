#pragma once
// Marks its object's root, at creation, to survive scene switches: the run-long managers sit on such
// objects.

#include "engine/scene/Component.h"

namespace game {

class DontDestroy : public engine::Component {
public:
    /// Moves the object's root into the scene that outlives scene switches.
    void Awake() override;
};

}  // namespace game
