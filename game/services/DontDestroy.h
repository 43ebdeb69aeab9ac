#pragma once
// Marks its object, when it is created, to survive scene switches (the run-long service managers).

#include "engine/scene/Component.h"
#include "engine/scene/Objects.h"

namespace game {

class DontDestroy : public engine::Component {
public:
    /// Moves the object's root into the scene that outlives scene switches.
    void Awake() override { engine::DontDestroyOnLoad(gameObject()); }
};

}  // namespace game
