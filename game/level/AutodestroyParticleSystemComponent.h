#pragma once
// Plays its object's particle system at creation and destroys the object once it and every system
// below it have no live particle left.

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class AutodestroyParticleSystemComponent : public engine::Component {
public:
    /// Creation: takes the particle system of its object and plays it.
    void Awake() override;
    /// After the frame's updates: the object goes once the particles are done.
    void LateUpdate() override;

private:
    engine::WeakRef<engine::ParticleSystem> _ParticleSystem;
};

}  // namespace game
