/*
 * Runs the registered step functions from one lazily registered system in the Animation phase. Add
 * and Remove edit a shared list of weak references, and RunStep drops the dead entries before
 * stepping the rest.
 */
#include "engine/anim/AnimationDriver.h"

#include <algorithm>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/Component.h"
#include "engine/scene/LazySystem.h"
#include "engine/scene/Lifecycle.h"

namespace engine {

namespace {

struct Entry {
    WeakRef<Component> component;
    AnimationDriver::Step step;
};

std::vector<Entry>& Entries() {
    static std::vector<Entry> entries;
    return entries;
}

void RunStep() {
    const float dt = Time::DeltaTime();
    std::erase_if(Entries(), [](const Entry& e) { return !e.component; });
    // A step may call Add or Remove, which would invalidate iterators into the live list. A
    // component added during the pass is first stepped on the next run.
    const auto snapshot = Entries();
    for (const auto& e : snapshot) {
        // Checked per entry, since an earlier step may have destroyed or disabled this component.
        Component* c = e.component.Get();
        if (!c || !c->isActiveAndEnabled()) continue;
        Lifecycle::Call(*c, "animation step", [&] { e.step(*c, dt); });
    }
}

LazySystem& System() {
    static LazySystem system(FramePhase::Animation, RunStep);
    return system;
}

}  // namespace

void AnimationDriver::Add(Component* component, Step step) {
    if (!component) return;
    // Comes before the duplicate check so that a repeated Add still ensures the system.
    System().Ensure();
    for (auto& e : Entries())
        if (e.component.Get() == component) return;
    Entries().push_back({WeakRef<Component>(component), step});
}

void AnimationDriver::Remove(Component* component) {
    std::erase_if(Entries(),
                  [component](const Entry& e) { return !e.component || e.component.Get() == component; });
}

std::size_t AnimationDriver::Count() {
    return static_cast<std::size_t>(std::count_if(
        Entries().begin(), Entries().end(), [](const Entry& e) { return static_cast<bool>(e.component); }));
}

}  // namespace engine
