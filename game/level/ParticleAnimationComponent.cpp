/*
 * Starts a stored particle system on request, then polls it each frame and destroys the owning
 * object once it has finished.
 */
#include "game/level/ParticleAnimationComponent.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"

namespace game {

void ParticleAnimationComponent::Play() {
    engine::ParticleSystem* system = ParticleSystem.Get();
    if (!system) return;
    system->Play(true);
    _Playing = true;
}

void ParticleAnimationComponent::Update() {
    if (!_Playing) return;
    const engine::ParticleSystem* system = ParticleSystem.Get();
    // A system that has vanished also counts as finished.
    if (!system || !system->IsAlive(true)) engine::Destroy(gameObject());
}

}  // namespace game
