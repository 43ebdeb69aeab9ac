/*
 * Awake keeps the particle system in a weak reference and LateUpdate polls it, so an object
 * without a particle system, or whose system has gone, is destroyed as well.
 */
#include "game/level/AutodestroyParticleSystemComponent.h"

#include "engine/anim/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"

namespace game {

void AutodestroyParticleSystemComponent::Awake() {
    _ParticleSystem = gameObject()->GetComponent<engine::ParticleSystem>();
    if (engine::ParticleSystem* system = _ParticleSystem.Get()) system->Play();
}

void AutodestroyParticleSystemComponent::LateUpdate() {
    const engine::ParticleSystem* system = _ParticleSystem.Get();
    if (!system || !system->IsAlive(true)) engine::Destroy(gameObject());
}

}  // namespace game
