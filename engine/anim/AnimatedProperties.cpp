/*
 * Maps a component type name and a property name to a pair of functions that read and write that
 * property as a float on an object. The table is built on first access: the transform and
 * active-flag bindings come from here, the rendering ones from a function defined elsewhere, and
 * later registrations add to it or replace entries. Reads and writes by name look up the binding
 * and call it. Alpha access instead tries the types that registered a colour alpha, in order,
 * until one accepts the object. The table is shared by the whole program and takes no lock.
 */
#include "engine/anim/AnimatedProperties.h"

#include <map>
#include <utility>
#include <vector>

#include "engine/scene/GameObject.h"

namespace engine {

void RegisterRenderAnimatedProperties();  // RenderProperties.cpp

namespace {

struct Registry {
    std::map<std::pair<std::string, std::string>, AnimatedProperties::Binding> bindings;
    std::vector<std::string> colorTypes;  // types with "m_Color.a", in registration order
};

// Each entry wraps a plain Transform accessor pair so that it fits the object-based signatures;
// the setter returns true unconditionally because it needs no optional component.
void RegisterTransform(Registry& r) {
    auto add = [&r](const std::string& property, std::function<float(const Transform&)> get,
                    std::function<void(Transform&, float)> set) {
        r.bindings[{"Transform", property}] = AnimatedProperties::Binding{
            "Transform", property,
            [get](const GameObject& g) -> std::optional<float> { return get(g.transform()); },
            [set](GameObject& g, float v) {
                set(g.transform(), v);
                return true;
            }};
    };
    add(
        "localPosition.x", [](const Transform& t) { return t.localPosition().x; },
        [](Transform& t, float v) {
            // The vector is read, changed in one component and written back, so curves on x, y and
            // z can be applied one after another without undoing each other.
            auto p = t.localPosition();
            p.x = v;
            t.SetLocalPosition(p);
        });
    add(
        "localPosition.y", [](const Transform& t) { return t.localPosition().y; },
        [](Transform& t, float v) {
            auto p = t.localPosition();
            p.y = v;
            t.SetLocalPosition(p);
        });
    add(
        "localPosition.z", [](const Transform& t) { return t.localPosition().z; },
        [](Transform& t, float v) {
            auto p = t.localPosition();
            p.z = v;
            t.SetLocalPosition(p);
        });
    add(
        "localScale.x", [](const Transform& t) { return t.localScale().x; },
        [](Transform& t, float v) {
            auto s = t.localScale();
            s.x = v;
            t.SetLocalScale(s);
        });
    add(
        "localScale.y", [](const Transform& t) { return t.localScale().y; },
        [](Transform& t, float v) {
            auto s = t.localScale();
            s.y = v;
            t.SetLocalScale(s);
        });
    add(
        "localScale.z", [](const Transform& t) { return t.localScale().z; },
        [](Transform& t, float v) {
            auto s = t.localScale();
            s.z = v;
            t.SetLocalScale(s);
        });
    add(
        "localEulerAngles.z", [](const Transform& t) { return t.localRotationZ(); },
        [](Transform& t, float v) { t.SetLocalRotationZ(v); });
    r.bindings[{"GameObject", "m_IsActive"}] = AnimatedProperties::Binding{
        "GameObject", "m_IsActive",
        [](const GameObject& g) -> std::optional<float> { return g.activeSelf() ? 1.f : 0.f; },
        [](GameObject& g, float v) {
            // The curve value is a float, so it is cut at one half: 0.6 activates the object,
            // while exactly 0.5 deactivates it.
            const bool active = v > 0.5f;
            // SetActive is skipped when the state already matches, because a sampled clip writes
            // this property every frame.
            if (g.activeSelf() != active) g.SetActive(active);
            return true;
        }};
}

Registry& R() {
    static Registry r;
    static bool initialised = false;
    if (!initialised) {
        // Set before the registrations run: a Register call made from within them comes back
        // through R(), and must get the table instead of starting the set-up again.
        initialised = true;
        RegisterTransform(r);
        RegisterRenderAnimatedProperties();
    }
    return r;
}

}  // namespace

void AnimatedProperties::Register(const std::string& type, const std::string& property, Getter get,
                                  Setter set) {
    auto& r = R();
    // Assigning into the map entry keeps its address, so a Binding pointer held by a clip curve
    // stays valid and sees the new functions.
    r.bindings[{type, property}] = Binding{type, property, std::move(get), std::move(set)};
    if (property == "m_Color.a") {
        bool known = false;
        // A repeated registration must not list the type twice; it keeps its first place in the
        // order in which alpha access tries the types.
        for (const auto& t : r.colorTypes) known = known || t == type;
        if (!known) r.colorTypes.push_back(type);
    }
}

const AnimatedProperties::Binding* AnimatedProperties::Find(const std::string& type,
                                                            const std::string& property) {
    auto& r = R();
    auto it = r.bindings.find({type, property});
    return it == r.bindings.end() ? nullptr : &it->second;
}

// The fixed names are matched by hand, while Transform properties are looked up in the table:
// "localScale.x" gives "Transform", and "m_Color.a" gives an empty string.
std::string AnimatedProperties::DefaultType(const std::string& property) {
    if (property == "m_IsActive") return "GameObject";
    if (Find("Transform", property)) return "Transform";
    if (property == "m_Alpha") return "CanvasGroup";
    if (property == "m_FillAmount") return "Image";
    return {};
}

bool AnimatedProperties::Set(GameObject& target, const std::string& type, const std::string& property,
                             float value) {
    const Binding* b = Find(type, property);
    // An unknown property, an empty setter and a setter that refuses the object all give false.
    return b && b->set && b->set(target, value);
}

std::optional<float> AnimatedProperties::Get(const GameObject& target, const std::string& type,
                                             const std::string& property) {
    const Binding* b = Find(type, property);
    if (!b || !b->get) return std::nullopt;
    return b->get(target);
}

bool AnimatedProperties::SetColorAlpha(GameObject& target, float alpha) {
    for (const auto& type : R().colorTypes)
        if (Set(target, type, "m_Color.a", alpha)) return true;
    return false;
}

std::optional<float> AnimatedProperties::GetColorAlpha(const GameObject& target) {
    for (const auto& type : R().colorTypes)
        if (auto v = Get(target, type, "m_Color.a")) return v;
    return std::nullopt;
}

}  // namespace engine
