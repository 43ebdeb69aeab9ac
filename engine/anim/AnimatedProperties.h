#pragma once
// The properties a clip can animate, by component type name and property name
// ("Transform" / "localPosition.x", "GameObject" / "m_IsActive", "CanvasGroup" / "m_Alpha", ...).
//
// Transform and GameObject properties are built in; modules that own other components (sprite
// renderers, UI graphics) register theirs, and the renderer and UI ones are registered on first use.
// A setter returns false when the object does not carry the component the property belongs to.

#include <functional>
#include <optional>
#include <string>

namespace engine {

class GameObject;

class AnimatedProperties {
public:
    using Setter = std::function<bool(GameObject&, float)>;
    using Getter = std::function<std::optional<float>(const GameObject&)>;

    struct Binding {
        std::string type;
        std::string property;
        Getter get;
        Setter set;
    };

    /// Adds or replaces the binding of one property of one component type.
    static void Register(const std::string& type, const std::string& property, Getter get, Setter set);
    /// The binding, or null when nothing of that name is registered.
    static const Binding* Find(const std::string& type, const std::string& property);
    /// The component type a bare property name belongs to, for clip files that leave the type out
    /// ("localPosition.x" is Transform, "m_IsActive" is GameObject); empty when ambiguous or unknown.
    static std::string DefaultType(const std::string& property);

    /// Writes one property; false when it is unknown or the object lacks the component.
    static bool Set(GameObject& target, const std::string& type, const std::string& property, float value);
    static std::optional<float> Get(const GameObject& target, const std::string& type,
                                    const std::string& property);
    /// Sets the alpha of whatever colour the object shows (sprite renderer or UI graphic); false when none.
    static bool SetColorAlpha(GameObject& target, float alpha);
    static std::optional<float> GetColorAlpha(const GameObject& target);
};

}  // namespace engine
