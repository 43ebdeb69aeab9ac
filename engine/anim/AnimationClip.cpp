/*
 * Holds curves and timed events, and poses an object by evaluating the curves at a given time.
 * Each curve's property is resolved to a binding when it is added, so sampling needs no lookup by
 * name, only a search for the child object. Sampling does not fire events; the player handles
 * those.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

namespace engine {

bool AnimationClip::SetCurve(const std::string& path, const std::string& type, const std::string& property,
                             AnimationCurve curve) {
    const std::string resolvedType = type.empty() ? AnimatedProperties::DefaultType(property) : type;
    const auto* binding = AnimatedProperties::Find(resolvedType, property);
    if (!binding) {
        Log::Error("Clip <" + _Name + ">: unknown animated property <" + resolvedType + "." + property + ">");
        return false;
    }
    for (auto& c : _Curves)
        if (c.path == path && c.type == resolvedType && c.property == property) {
            c.curve = std::move(curve);
            c.binding = binding;
            return true;
        }
    _Curves.push_back(ClipCurve{path, resolvedType, property, std::move(curve), binding});
    return true;
}

void AnimationClip::AddEvent(AnimationEvent e) {
    // upper_bound places an event after those with the same time: adding 0.5 to 0.5 and 1.0
    // inserts at index 1, so equal times keep the order they were added.
    auto it = std::upper_bound(_Events.begin(), _Events.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    _Events.insert(it, std::move(e));
}

void AnimationClip::ClearCurves() {
    // An explicit length and the wrap mode survive; without an explicit length the clip is now 0
    // seconds long.
    _Curves.clear();
    _Events.clear();
}

const ClipCurve* AnimationClip::FindCurve(const std::string& path, const std::string& type,
                                          const std::string& property) const {
    // Curves are stored under their resolved type, so the default type is not filled in for an
    // empty one here.
    for (const auto& c : _Curves)
        if (c.path == path && c.type == type && c.property == property) return &c;
    return nullptr;
}

float AnimationClip::length() const {
    // An explicit 0 counts as set. Otherwise keys ending at 1.0 and an event at 1.5 give 1.5.
    if (_Length >= 0.f) return _Length;
    float end = 0.f;
    for (const auto& c : _Curves) end = std::max(end, c.curve.EndTime());
    for (const auto& e : _Events) end = std::max(end, e.time);
    return end;
}

void AnimationClip::SampleAnimation(GameObject& root, float time) const {
    for (const auto& c : _Curves) {
        if (!c.binding || !c.binding->set) continue;
        GameObject* target = c.path.empty() ? &root : root.FindChild(c.path);
        // A curve whose child is absent is skipped and the rest still apply.
        if (!target) continue;
        c.binding->set(*target, c.curve.Evaluate(time));
    }
}

}  // namespace engine
