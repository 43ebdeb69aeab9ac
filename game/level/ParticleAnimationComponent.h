#pragma once
// Plays a stored particle system when asked and destroys its object once that has played out.

#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class ParticleAnimationComponent : public engine::Component {
public:
    engine::WeakRef<engine::ParticleSystem> ParticleSystem;

    /// Starts the particles (with the systems below).
    void Play();
    /// Every frame after Play: the object goes once the particles are done.
    void Update() override;

private:
    bool _Playing = false;
};

}  // namespace game
