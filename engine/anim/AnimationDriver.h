#pragma once
// Steps the enabled clip players, animators, skeletal animations and particle systems once per frame,
// in the GameLoop's Animation phase, with the scaled frame time. Components join when enabled and
// leave when disabled; the phase system is registered on first use and again after a loop reset.

#include <cstddef>

namespace engine {

class Component;

class AnimationDriver {
public:
    using Step = void (*)(Component&, float dt);

    /// Steps `component` every frame from now on (once; a second Add is ignored).
    static void Add(Component* component, Step step);
    static void Remove(Component* component);
    /// Number of live components being stepped (tests).
    static std::size_t Count();
};

}  // namespace engine
