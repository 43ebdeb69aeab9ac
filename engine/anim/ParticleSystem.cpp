/*
 * Runs a particle effect by creating one scene object per particle and moving it frame by frame.
 * Play only arms the emission counters; Step, called through StepParticles while the component is
 * registered with the animation driver, does the work. A step first ages, moves and removes live
 * particles, then works out how many should have been emitted by now and calls Emit until that
 * number is reached. The particle list holds weak references, so an object destroyed elsewhere
 * simply drops out of the list at the next step.
 */
#include "engine/anim/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/AnimationDriver.h"
#include "engine/core/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Objects.h"

namespace engine {

namespace {
void StepParticles(Component& c, float dt) {
    static_cast<ParticleSystem&>(c).Step(dt);
}
}  // namespace

// A new setting must be added to this list too, or clones fall back to its default. The emission
// state and the particle list are left out, so a clone starts idle and does not share particle
// objects with its source.
ParticleSystem::ParticleSystem(const ParticleSystem& o)
    : Component(o),
      Template(o.Template),
      ParticleSprite(o.ParticleSprite),
      Count(o.Count),
      Duration(o.Duration),
      Lifetime(o.Lifetime),
      Speed(o.Speed),
      SpeedVariation(o.SpeedVariation),
      Direction(o.Direction),
      Spread(o.Spread),
      Gravity(o.Gravity),
      Drag(o.Drag),
      Spin(o.Spin),
      StartScale(o.StartScale),
      EndScale(o.EndScale),
      StartColor(o.StartColor),
      Fade(o.Fade),
      PlayOnAwake(o.PlayOnAwake),
      Loop(o.Loop) {}

// Restarts the emission count but leaves particles from an earlier play alive. On a disabled
// component only the state is set, and emission begins once OnEnable registers the step.
void ParticleSystem::Play(bool withChildren) {
    _Emitting = true;
    _EmitTime = 0.f;
    _Emitted = 0;
    if (isActiveAndEnabled()) AnimationDriver::Add(this, StepParticles);
    if (!withChildren || !gameObject()) return;
    // The search covers the whole subtree, so children are called with false to keep nested
    // systems from being restarted repeatedly.
    for (auto* child : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (child != this) child->Play(false);
}

void ParticleSystem::Stop(bool withChildren) {
    _Emitting = false;
    if (!withChildren || !gameObject()) return;
    for (auto* child : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (child != this) child->Stop(false);
}

// Emission is not stopped: a system that is still emitting goes on, and the particles removed here
// still count towards Count.
void ParticleSystem::Clear(bool withChildren) {
    for (auto& p : _Particles)
        if (GameObject* g = p.object.Get()) Destroy(g);
    _Particles.clear();
    if (!withChildren || !gameObject()) return;
    for (auto* child : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (child != this) child->Clear(false);
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    if (_Emitting || !_Particles.empty()) return true;
    if (!withChildren || !gameObject()) return false;
    for (auto* child : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (child != this && child->IsAlive(false)) return true;
    return false;
}

void ParticleSystem::Awake() {
    // The template is hidden before playing. Only this system is played, as systems below it have
    // their own Awake and PlayOnAwake.
    if (GameObject* t = Template.Get()) t->SetActive(false);
    if (PlayOnAwake) Play(false);
}

void ParticleSystem::OnEnable() {
    AnimationDriver::Add(this, StepParticles);
}

void ParticleSystem::OnDisable() {
    AnimationDriver::Remove(this);
}

void ParticleSystem::Emit() {
    GameObject* self = gameObject();
    GameObject* particle = nullptr;
    if (GameObject* t = Template.Get()) {
        particle = Instantiate(t, self);
    } else {
        particle = GameObject::Create("Particle", self);
        particle->SetLayer(self->layer());
        particle->AddComponent<SpriteRenderer>(ParticleSprite);
    }
    if (!particle) return;
    particle->transform().SetLocalPosition(Vector3());
    particle->transform().SetLocalScale(Vector3(StartScale, StartScale, 1.f));
    // Without a SpriteRenderer on the particle, only the alpha of StartColor is applied and the
    // template keeps its own colours.
    if (auto* sr = particle->GetComponent<SpriteRenderer>())
        sr->color = StartColor;
    else
        AnimatedProperties::SetColorAlpha(*particle, StartColor.a);
    // A clone of the hidden template starts inactive, so it is shown only after its position,
    // scale and colour are set.
    particle->SetActive(true);
    const float spread = std::clamp(Spread, 0.f, 360.f);
    // Direction 90 with Spread 60 gives angles from 60 to 120 degrees. At a full 360 Direction has
    // no effect.
    const float degrees =
        spread >= 360.f ? Random::Range(0.f, 360.f) : Direction + Random::Range(-0.5f, 0.5f) * spread;
    const float angle = degrees * Mathf::Deg2Rad;
    const float variation = std::clamp(SpeedVariation, 0.f, 1.f);
    // Speed 100 with a variation of 0.3 gives 70 to 130. Clamping the variation to 1 keeps the
    // factor from going negative and reversing the flight.
    const float speed = Speed * Random::Range(1.f - variation, 1.f + variation);
    float spin = 0.f;
    if (Spin > 0.f) {
        particle->transform().SetLocalRotationZ(Random::Range(0.f, 360.f));
        spin = Random::Range(-Spin, Spin);
    }
    _Particles.push_back({WeakRef<GameObject>(particle),
                          Vector3(std::cos(angle) * speed, std::sin(angle) * speed, 0.f), 0.f, spin});
    ++_Emitted;
}

void ParticleSystem::Step(float dt) {
    if (!gameObject()) return;
    const float life = Lifetime > 0.f ? Lifetime : 0.f;
    // Age and move the particles first, so those emitted this frame start at the origin.
    for (auto& p : _Particles) {
        p.age += dt;
        GameObject* g = p.object.Get();
        // Expired particles are left as they are here and removed by the erase below. With a
        // Lifetime of 0 or less that happens on the first step after emission.
        if (!g || p.age >= life) continue;
        const float k = life > 0.f ? p.age / life : 1.f;
        p.velocity.y -= Gravity * dt;
        // Drag 2 over a 0.1 s frame keeps 0.8 of the velocity. The floor of 0 stops a long frame
        // from turning the particle around.
        if (Drag > 0.f) p.velocity = p.velocity * std::max(0.f, 1.f - Drag * dt);
        g->transform().SetLocalPosition(g->transform().localPosition() + p.velocity * dt);
        if (p.spin != 0.f) g->transform().SetLocalRotationZ(g->transform().localRotationZ() + p.spin * dt);
        // At age 0.5 of a 2 s life k is 0.25, so a scale going from 1 to 0 stands at 0.75 and a
        // fading alpha at three quarters of its start.
        const float s = Mathf::LerpUnclamped(StartScale, EndScale, k);
        g->transform().SetLocalScale(Vector3(s, s, 1.f));
        if (Fade) AnimatedProperties::SetColorAlpha(*g, StartColor.a * (1.f - k));
    }
    std::erase_if(_Particles, [life](const Particle& p) {
        GameObject* g = p.object.Get();
        if (g && p.age >= life) Destroy(g);
        return !g || p.age >= life;
    });

    if (!_Emitting) return;
    _EmitTime += dt;
    const int total = std::max(Count, 0);
    // Count 10 over 2 s has ceil(2.5) = 3 particles due at 0.5 s. Rounding up brings the first one
    // in the first step that has any time, and the cap holds when a long frame overshoots
    // Duration.
    const int due =
        Duration > 0.f ? std::min(total, static_cast<int>(std::ceil(total * _EmitTime / Duration))) : total;
    while (_Emitted < due) Emit();
    // Because of the rounding up, the last particle can come before Duration has passed, so a loop
    // also waits for the time. A Duration of 0 ends here even with Loop set, since it would
    // otherwise emit a full Count in each frame.
    if (_Emitted >= total && _EmitTime >= Duration) {
        if (Loop && Duration > 0.f) {
            _EmitTime = 0.f;
            _Emitted = 0;
        } else {
            _Emitting = false;
        }
    }
}

}  // namespace engine
