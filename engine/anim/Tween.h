#pragma once
// Tweens: a float or a 3D vector moved from one value to another over a duration with exponential
// ease-out, value(t) = from + (to - from) * (1 - 2^(-10 t / T)), handed to a member function of a
// component each frame (Tweens phase) and ending with exactly `to` at T. The frame a tween starts in
// already reports value(0) = from; game time (scaled) drives it. Tweens run side by side; a tween
// ends with its component, pauses while the component's object is inactive, and StopAll(object)
// ends every tween whose component sits on that object.
//
//   Tween::Float(this, size, target, 0.5f, &WorldController::UpdateZoomOut);
//   Tween::Vector(this, from, to, 0.5f, &WorldController::UpdateCameraPosition);

#include <cstdint>
#include <functional>
#include <type_traits>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class GameObject;

/// Identifies a running tween for Tween::Stop.
struct TweenId {
    std::uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
    bool operator==(const TweenId&) const = default;
};

class Tween {
public:
    /// Tweens a float, calling owner->method(value) each frame.
    template <class T, class C>
    static TweenId Float(T* owner, float from, float to, float duration, void (C::*method)(float)) {
        static_assert(std::is_base_of_v<C, T>, "the method must belong to the owner's type");
        return Start(owner, duration,
                     [owner, method, from, to](float k) { (owner->*method)(Mix(from, to, k)); });
    }
    /// Tweens a 3D vector, calling owner->method(value) each frame.
    template <class T, class C>
    static TweenId Vector(T* owner, Vector3 from, Vector3 to, float duration, void (C::*method)(Vector3)) {
        static_assert(std::is_base_of_v<C, T>, "the method must belong to the owner's type");
        return Start(owner, duration, [owner, method, from, to](float k) {
            (owner->*method)(Vector3(Mix(from.x, to.x, k), Mix(from.y, to.y, k), Mix(from.z, to.z, k)));
        });
    }
    /// Same, for members taking a const reference.
    template <class T, class C>
    static TweenId Vector(T* owner, Vector3 from, Vector3 to, float duration,
                          void (C::*method)(const Vector3&)) {
        static_assert(std::is_base_of_v<C, T>, "the method must belong to the owner's type");
        return Start(owner, duration, [owner, method, from, to](float k) {
            (owner->*method)(Vector3(Mix(from.x, to.x, k), Mix(from.y, to.y, k), Mix(from.z, to.z, k)));
        });
    }

    /// Ends every tween whose component is on `object` (not its children); the values stay where they are.
    static void StopAll(const GameObject* object);
    /// Ends one tween.
    static void Stop(TweenId id);
    /// Number of running tweens on `object` (null: all).
    static int Count(const GameObject* object = nullptr);
    /// The ease-out fraction at `elapsed` of `duration`: 1 - 2^(-10 t / T), and exactly 1 from T on.
    static float EaseOutExpo(double elapsed, double duration);

private:
    using Apply = std::function<void(float fraction)>;
    static TweenId Start(Component* owner, float duration, Apply apply);
    static float Mix(float from, float to, float k) { return k >= 1.f ? to : from + (to - from) * k; }
};

}  // namespace engine
