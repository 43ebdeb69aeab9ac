/*
 * Runs eased callbacks over time on behalf of components. Start adds a record to one shared list,
 * and StepAll, run in the Tweens phase, passes each running one its eased progress. Stopping only
 * marks a record; the list is cleaned at the end of StepAll.
 */
#include "engine/anim/Tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/WeakRef.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/LazySystem.h"

namespace engine {

namespace {

struct Running {
    TweenId id;
    WeakRef<Component> owner;
    double duration = 0.0;
    double elapsed = 0.0;
    double lastSeen = 0.0;  // game time when the elapsed time was last brought up to date
    bool stopped = false;
    std::function<void(float)> apply;
};

std::vector<std::shared_ptr<Running>>& List() {
    static std::vector<std::shared_ptr<Running>> list;
    return list;
}

void StepAll() {
    const double now = Time::GameTimeExact();
    // Tweens started by a callback first run in the next frame; stopped ones are skipped.
    const auto snapshot = List();
    for (const auto& t : snapshot) {
        if (t->stopped) continue;
        Component* owner = t->owner.Get();
        if (!owner) {
            t->stopped = true;
            continue;
        }
        const double passed = now - t->lastSeen;
        // Updated before the active check, so time spent inactive is not counted: the tween pauses
        // and later resumes where it was.
        t->lastSeen = now;
        if (!owner->gameObject() || !owner->gameObject()->activeInHierarchy()) continue;
        t->elapsed += passed;
        const float k = Tween::EaseOutExpo(t->elapsed, t->duration);
        // Marked before the callback runs, so the last call with 1 already sees this tween as
        // finished in Count.
        if (k >= 1.f) t->stopped = true;
        try {
            t->apply(k);
        } catch (const std::exception& e) {
            Log::Error(std::string("Exception in tween step: ") + e.what());
            t->stopped = true;
        }
    }
    std::erase_if(List(), [](const auto& t) { return t->stopped; });
}

LazySystem& System() {
    static LazySystem system(FramePhase::Tweens, StepAll);
    return system;
}

}  // namespace

// Rises fast, then settles: halfway gives 1 - 2^-5, about 0.97. The curve itself only reaches
// about 0.999 at the end, so arrival returns exactly 1, which StepAll relies on to finish. The
// negated test also catches a NaN duration.
float Tween::EaseOutExpo(double elapsed, double duration) {
    // Frame times add up to the duration only up to rounding; that counts as arriving.
    if (!(duration > 0.0) || elapsed >= duration - 1e-9 * std::max(1.0, duration)) return 1.f;
    if (elapsed <= 0.0) return 0.f;
    return static_cast<float>(1.0 - std::pow(2.0, -10.0 * elapsed / duration));
}

TweenId Tween::Start(Component* owner, float duration, Apply apply) {
    static std::uint64_t next = 0;
    if (!owner) {
        Log::Error("Tween without a component to call");
        return {};
    }
    System().Ensure();
    auto t = std::make_shared<Running>();
    t->id = TweenId{++next};
    t->owner = WeakRef<Component>(owner);
    // A zero, negative or non-finite duration becomes 0, so the callback gets 1 on its first step
    // and the tween ends.
    t->duration = std::isfinite(duration) && duration > 0.f ? duration : 0.0;
    t->lastSeen = Time::GameTimeExact();
    t->apply = std::move(apply);
    List().push_back(t);
    return t->id;
}

void Tween::StopAll(const GameObject* object) {
    if (!object) return;
    for (auto& t : List()) {
        Component* owner = t->owner.Get();
        // Matches components on exactly this object, not on its children. Marking instead of
        // erasing lets a callback call this during StepAll.
        if (owner && owner->gameObject() == object) t->stopped = true;
    }
}

void Tween::Stop(TweenId id) {
    for (auto& t : List())
        if (t->id == id) t->stopped = true;
}

int Tween::Count(const GameObject* object) {
    int n = 0;
    for (const auto& t : List()) {
        if (t->stopped) continue;
        Component* owner = t->owner.Get();
        if (!owner) continue;
        // A null object counts the running tweens of all live owners.
        if (!object || owner->gameObject() == object) ++n;
    }
    return n;
}

}  // namespace engine
