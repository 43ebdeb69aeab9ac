#pragma once
// A clip: curves bound to properties of an object and its children, plus events at times.
// Clips are built in code or loaded from JSON (AnimationClipLoader) and shared by std::shared_ptr.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimatedProperties.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/AnimationEvent.h"

namespace engine {

class GameObject;

/// What happens when a playing clip reaches its end.
enum class WrapMode {
    Default,       // the clip's own mode (Once when the clip says Default too)
    Once,          // stop at the end
    Loop,          // start over
    ClampForever,  // keep playing, holding the end pose
};

/// One animated property: the child path from the animated object ("" is the object itself, "A/B"
/// a descendant), the component type and the property name.
struct ClipCurve {
    std::string path;
    std::string type;
    std::string property;
    AnimationCurve curve;
    const AnimatedProperties::Binding* binding = nullptr;
};

class AnimationClip {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string name) : _Name(std::move(name)) {}

    const std::string& name() const { return _Name; }
    void SetName(std::string name) { _Name = std::move(name); }

    /// Binds a curve to a property (replacing the curve already bound to it). An unknown property is
    /// logged as an error and the curve is dropped; an empty type takes the property's default type.
    bool SetCurve(const std::string& path, const std::string& type, const std::string& property,
                  AnimationCurve curve);
    /// Adds an event (kept in time order).
    void AddEvent(AnimationEvent e);
    /// Removes every curve and event.
    void ClearCurves();

    const std::vector<ClipCurve>& curves() const { return _Curves; }
    const std::vector<AnimationEvent>& events() const { return _Events; }
    const ClipCurve* FindCurve(const std::string& path, const std::string& type,
                               const std::string& property) const;

    /// Seconds: the explicit length when set, else the latest key or event time.
    float length() const;
    /// Sets an explicit length (negative: derive it from the keys again).
    void SetLength(float seconds) { _Length = seconds; }
    WrapMode wrapMode() const { return _WrapMode; }
    void SetWrapMode(WrapMode mode) { _WrapMode = mode; }

    /// Writes every curve's value at `time` into `root` and its children (pose at that time).
    void SampleAnimation(GameObject& root, float time) const;

private:
    std::string _Name;
    std::vector<ClipCurve> _Curves;
    std::vector<AnimationEvent> _Events;
    float _Length = -1.f;
    WrapMode _WrapMode = WrapMode::Once;
};

}  // namespace engine
