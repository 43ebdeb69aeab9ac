#pragma once
// A minimal particle effect: on Play it emits Count sprites (all at once, or spread over Duration),
// each flying off in a random direction (within Spread degrees around Direction) at Speed, pulled down by
// Gravity and slowed by Drag, turning at up to Spin degrees a second, living Lifetime seconds and fading
// out. A particle
// is a clone of Template (an inactive child carrying a sprite renderer or UI image), or, without a
// template, a new object with a SpriteRenderer showing ParticleSprite. Particles are children of the
// system's object and are destroyed when they die. Stepping happens in the Animation phase.
//
// Copies (Instantiate) take the settings, not the live particles.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;
class Sprite;

class ParticleSystem : public Component {
public:
    ParticleSystem() = default;
    ParticleSystem(const ParticleSystem& o);

    /// The look of one particle (kept inactive; cloned for each particle). Optional.
    WeakRef<GameObject> Template;
    /// Sprite of the particles when there is no template.
    std::shared_ptr<Sprite> ParticleSprite;
    /// Particles per play (default 10).
    int Count = 10;
    /// Seconds over which they are emitted (default 0: all in the first frame).
    float Duration = 0.f;
    /// Seconds a particle lives (default 1).
    float Lifetime = 1.f;
    /// Units per second (default 100); each particle gets Speed × (1 ± SpeedVariation).
    float Speed = 100.f;
    /// Random spread of the speed, 0..1 (default 0.3).
    float SpeedVariation = 0.3f;
    /// Directions of flight: within Spread degrees centred on Direction (0 = right, 90 = up; the default
    /// spread of 360 sends them every way).
    float Direction = 90.f;
    float Spread = 360.f;
    /// Downward pull in units per second squared, in the system's own space (default 0).
    float Gravity = 0.f;
    /// Share of the speed lost per second (default 0), so light pieces drift.
    float Drag = 0.f;
    /// Above 0: each particle starts at a random angle and turns at a random rate up to this many
    /// degrees a second, either way (default 0: no turning).
    float Spin = 0.f;
    /// Scale at birth and at death (defaults 1 and 1).
    float StartScale = 1.f;
    float EndScale = 1.f;
    /// Colour at birth; the alpha falls to 0 over the life when Fade is on (default on).
    Color StartColor = Color::White();
    bool Fade = true;
    /// Play when the component wakes up (default true).
    bool PlayOnAwake = true;
    /// Emit again after each Duration (default false; needs a Duration above 0).
    bool Loop = false;

    /// Starts emitting (this system and, with withChildren, the systems below it).
    void Play(bool withChildren = true);
    /// Stops emitting; live particles finish their lives.
    void Stop(bool withChildren = true);
    /// Removes every live particle now.
    void Clear(bool withChildren = true);
    /// True while emitting or while particles live, here or (withChildren) in a system below.
    bool IsAlive(bool withChildren = true) const;
    bool isEmitting() const { return _Emitting; }
    int particleCount() const { return static_cast<int>(_Particles.size()); }

    /// Hides the template and plays when PlayOnAwake is set.
    void Awake() override;
    /// Joins the frame's animation step.
    void OnEnable() override;
    /// Leaves the animation step; particles freeze until enabled again.
    void OnDisable() override;
    /// One frame of emission and motion; called by the animation driver.
    void Step(float dt);

private:
    struct Particle {
        WeakRef<GameObject> object;
        Vector3 velocity;
        float age = 0.f;
        float spin = 0.f;  // degrees a second
    };
    void Emit();

    std::vector<Particle> _Particles;
    bool _Emitting = false;
    float _EmitTime = 0.f;
    int _Emitted = 0;
};

}  // namespace engine
